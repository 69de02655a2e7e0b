// The view's test panel and the recording refresh callback.
#include "vue3d.h"

#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tOgl.h"
#include "platform/ui/ui.h"

#include <fstream>
#include <string>

namespace ogltest {

namespace {

// Control 7's callback name is resolved through the registration in uirVue; the ring's item values
// 0 to 3 are the view numbers that the selector's callback receives.
const char PANNEAU[] = R"json({ "panels": [
  { "number": 1, "title": "Vue 3D", "width": 1000, "height": 800, "background": "#404040", "left": 0, "top": 0,
    "controls": [
      { "id": 5, "kind": "decoration", "shape": "recessed", "left": 700, "top": 744, "width": 290, "height": 50,
        "background": "#000000" },
      { "id": 7, "kind": "picture", "left": 0, "top": 0, "width": 1000, "height": 740, "callback": "OglEssaiGestion3d" },
      { "id": 6, "kind": "ring", "left": 10, "top": 750, "width": 140, "height": 24, "callback": "FR6tBpVue3d",
        "value": 0, "items": [ { "label": "Vue libre", "value": 0 }, { "label": "Vue axe X", "value": 1 },
                               { "label": "Vue axe Y", "value": 2 }, { "label": "Vue axe Z", "value": 3 } ] },
      { "id": 3, "kind": "text", "left": 300, "top": 752, "width": 160, "height": 20, "value": "Vue 3D" } ] } ] }
)json";

}  // namespace

const char *uirVue() {
    // The lambda runs once per process, so the panel file is written only at the first call and
    // later calls return the same path.
    static const std::string fichier = [] {
        const std::string f = dossier() + "/vue3d_test.uir";
        std::ofstream(f, std::ios::binary) << PANNEAU;
        return f;
    }();
    // Both registrations run on every call, not only when the file is written.
    R6t3dEnregistrer();
    RegisterCtrlCallback("OglEssaiGestion3d", essaiGestion3d);
    return fichier.c_str();
}

// Function-local statics, shared by every test in the process; fixtures reset the counter
// themselves.
Trame &derniereTrame() {
    static Trame t;
    return t;
}
int &rafraichissements() {
    static int n = 0;
    return n;
}

// The real handler runs first, so the frame read afterwards is the one it just drew.
int essaiGestion3d(int panel, int control, int event, void *data, int d1, int d2) {
    FR6tGestion3d(panel, control, event, data, d1, d2);
    if (event == EVENT_OGL_REFRESH) {
        ++rafraichissements();
        // lireTrame replaces the whole record, so the measurement fields must be filled after it.
        derniereTrame() = lireTrame();
        for (int i = 0; i < 3; ++i)
            derniereTrame().mesure[i] = R6tValG[i];
        // True only when measuring equals exactly 1.
        derniereTrame().enMesure = R6tG.measuring == 1;
    }
    return 0;
}

}  // namespace ogltest
