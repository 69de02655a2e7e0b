// COM port discovery and the port ring of the connection dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "aides.h"
#include "common/deadline.h"
#include "ligne_scriptee.h"
#include "platform/serial/serial.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "support/GenPortsCom.h"

namespace {

// Every port 1 to 65 leads nowhere, except those given a line of their own.
class Ports : public ::testing::Test {
protected:
    void SetUp() override {
        for (int p = 1; p <= 65; ++p)
            setenv(nom(p).c_str(), "/nonexistent/r6t-port", 1);
    }
    void TearDown() override {
        for (int p = 1; p <= 65; ++p) {
            CloseCom(p);
            unsetenv(nom(p).c_str());
        }
    }
    static std::string nom(int p) { return "R6T_COM" + std::to_string(p); }
    // Port p leads to a pseudo-terminal of its own.
    void brancher(int p) {
        lignes_.push_back(std::make_unique<aides::LigneScriptee>());
        ASSERT_TRUE(lignes_.back()->ouvrir());
        setenv(nom(p).c_str(), lignes_.back()->chemin().c_str(), 1);
    }
    const std::string &chemin(size_t i) { return lignes_[i]->chemin(); }

    std::vector<std::unique_ptr<aides::LigneScriptee>> lignes_;
};

TEST_F(Ports, NoPortFound) {
    int ports[64];
    std::fill(ports, ports + 64, -5);
    EXPECT_EQ(GenPortsComLibres(ports), 0);
    for (int v : ports)
        ASSERT_EQ(v, -5);
}

TEST_F(Ports, FoundInAscendingOrderAndLeftClosed) {
    brancher(12);
    brancher(1);
    brancher(3);
    brancher(64);
    brancher(65);   // beyond the ports tried
    int ports[64];
    std::fill(ports, ports + 64, -5);
    ASSERT_EQ(GenPortsComLibres(ports), 4);
    EXPECT_EQ(std::vector<int>(ports, ports + 5), (std::vector<int>{1, 3, 12, 64, -5}));
    for (int i = 5; i < 64; ++i)
        ASSERT_EQ(ports[i], -5);
    // None of them stays open: each can be opened again.
    for (int p : {1, 3, 12, 64}) {
        EXPECT_EQ(OpenComConfig(p, "", 115200, 0, 8, 1, 40000, 512), 0) << p;
        CloseCom(p);
    }
}

TEST_F(Ports, PortInUseIsNotFound) {
    brancher(2);
    brancher(5);
    // Another program holds the device of port 5.
    int fd = open(chemin(1).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    int ports[64] = {};
    EXPECT_EQ(GenPortsComLibres(ports), 1);
    EXPECT_EQ(ports[0], 2);
    close(fd);
    // And a port this program holds open is not offered either.
    ASSERT_EQ(OpenCom(2, ""), 0);
    EXPECT_EQ(GenPortsComLibres(ports), 1);
    EXPECT_EQ(ports[0], 5);
    CloseCom(2);
}

// A ring like the connection dialog's: its items are replaced by the list, in
// the list's order, each valued by its port number.
TEST(PortRing, FilledFromTheList) {
    aides::DossierTemp dossier;
    const std::string fichier = dossier.fichier("FAnneau.uir");
    ASSERT_TRUE(aides::ecrireTexte(fichier,
        "{ \"panels\": [ { \"number\": 6, \"title\": \"Ports\", \"width\": 200, \"height\": 60,\n"
        "  \"controls\": [ { \"id\": 6, \"kind\": \"ring\", \"left\": 10, \"top\": 10,\n"
        "    \"width\": 120, \"height\": 24 } ] } ] }\n"));
    int panneau = LoadPanel(0, fichier.c_str(), 6);
    ASSERT_GT(panneau, 0) << GetUIErrorString(panneau);
    const int anneau = 6;
    InsertListItem(panneau, anneau, -1, "COM40", 40);
    InsertListItem(panneau, anneau, -1, "COM41", 41);

    const int ports[] = {1, 3, 12};
    GenPortsComCtrl(panneau, anneau, ports, 3);
    int n = -1;
    GetNumListItems(panneau, anneau, &n);
    EXPECT_EQ(n, 3);
    const char *const etiquettes[] = {"COM1", "COM3", "COM12"};
    for (int i = 0; i < 3; ++i) {
        char etiquette[16] = "";
        int valeur = -1;
        EXPECT_EQ(GetLabelFromIndex(panneau, anneau, i, etiquette), 0) << i;
        EXPECT_STREQ(etiquette, etiquettes[i]);
        EXPECT_EQ(GetValueFromIndex(panneau, anneau, i, &valeur), 0) << i;
        EXPECT_EQ(valeur, ports[i]);
    }
    for (int p : {1, 3, 12}) {
        EXPECT_EQ(SetCtrlVal(panneau, anneau, p), 0) << p;
        int v = -1;
        GetCtrlVal(panneau, anneau, &v);
        EXPECT_EQ(v, p);
    }
    for (int absent : {40, 41, 2})
        EXPECT_NE(SetCtrlVal(panneau, anneau, absent), 0) << absent;

    // The order of the items, as the arrow keys walk through them.
    DisplayPanel(panneau);
    SetCtrlVal(panneau, anneau, 1);
    SetActiveCtrl(panneau, anneau);
    ScriptedUser::Reset();
    std::vector<int> vus;
    for (int i = 0; i < 2; ++i) {
        ScriptedUser::Key("FAnneau.uir", 6, ScriptedUser::KEY_DOWN);
        ASSERT_TRUE(testwait::until([] { return ScriptedUser::Pending() == 0; },
                                    [] { GetUserEvent(0, nullptr, nullptr); }, "the arrow key played"));
        int v = -1;
        GetCtrlVal(panneau, anneau, &v);
        vus.push_back(v);
    }
    EXPECT_EQ(vus, (std::vector<int>{3, 12}));

    // An empty list leaves the ring empty.
    GenPortsComCtrl(panneau, anneau, ports, 0);
    GetNumListItems(panneau, anneau, &n);
    EXPECT_EQ(n, 0);
    DiscardPanel(panneau);
    ScriptedUser::Reset();
}

}  // namespace
