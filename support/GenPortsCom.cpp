// COM port discovery and the port ring.
#include "support/GenPortsCom.h"

#include <cstdio>

#include "platform/serial/serial.h"
#include "platform/ui/ui.h"

int GenPortsComLibres(int *ports) {
    int count = 0;
    for (int port = 1; port <= 64; ++port) {
        // A port counts as free when OpenCom(port, "") returns 0; it is closed again at once, so
        // the scan leaves no port open.
        if (OpenCom(port, "") == 0) {
            ports[count++] = port;
            CloseCom(port);
        }
    }
    return count;
}

void GenPortsComCtrl(int panel, int control, const int *ports, int count) {
    DeleteListItem(panel, control, 0, -1);
    for (int i = 0; i < count; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "COM%d", ports[i]);
        // The item's value is the port number itself, so reading the ring gives n, not the item's
        // position.
        InsertListItem(panel, control, -1, label, ports[i]);
    }
}
