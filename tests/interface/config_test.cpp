// Configuration record: byte layout of the file, defaults, loading and saving.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aides.h"
#include "common/deadline.h"
#include "interface/R6tGere.h"

namespace {

using Image = std::vector<uint8_t>;

// Little-endian writers of the expected image, independent of the code under test.
void le32(Image &im, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        im[off + i] = uint8_t(v >> (8 * i));
}
void leF64(Image &im, size_t off, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i)
        im[off + i] = uint8_t(u >> (8 * i));
}
void texte(Image &im, size_t off, const char *s) { std::memcpy(&im[off], s, std::strlen(s) + 1); }

// The file of a new configuration, from the record's table of offsets and defaults.
Image imageParDefaut() {
    Image im(688, 0);
    le32(im, 0, 1);      // port
    le32(im, 4, 20);     // nPorts
    for (uint32_t i = 0; i < 64; ++i)
        le32(im, 32 + 4 * i, i + 1);   // ports
    // 288 connected, 289 autoConnect, 290 measuring: 0
    texte(im, 320, "XYZB-");   // channels
    le32(im, 344, 1);          // calibre
    le32(im, 348, 0);          // calibratedCalibre
    le32(im, 352, 1);          // mode
    le32(im, 356, 100);        // frequency
    // display block at 416
    le32(im, 416, 200);        // pointsPerScreen
    le32(im, 420, 1);          // scrollMode
    le32(im, 424, 0x000000);   // plotBg
    le32(im, 428, 0x505050);   // grid
    const uint32_t couleurs[8] = {0xFFFF00, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                  0x1000000, 0xFFFFFF, 0x1000000, 0xFFFFFF};
    for (int i = 0; i < 8; ++i)
        le32(im, 448 + 4 * i, couleurs[i]);
    // line styles at 480 and plot styles at 512: 0
    leF64(im, 552, -2.0);      // yMin
    leF64(im, 560, 2.0);       // yMax
    leF64(im, 568, 9.80665);   // factor
    // acquisition block at 608
    texte(im, 608, "XYZ--");
    le32(im, 620, 200);        // count
    le32(im, 624, 190);        // frequency
    return im;
}

Image encoder(const R6tConfig &cfg) {
    Image im(R6T_CONFIG_SIZE);
    R6tConfigVersOctets(&cfg, im.data());
    return im;
}

// Offset of the first differing byte, or -1.
long premiereDifference(const Image &a, const Image &b) {
    if (a.size() != b.size())
        return long(std::min(a.size(), b.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return long(i);
    return -1;
}

// An image in which every byte differs from its neighbours: reserved stretches
// and the bytes after the zero of each text field included.
Image imageMotif() {
    Image im(688);
    for (size_t i = 0; i < im.size(); ++i)
        im[i] = uint8_t(i * 37 + 11);
    return im;
}

// The record as loaded from a file of that image: no port is open at start,
// so the connected and measuring flags read are cleared.
Image charge(Image im) {
    im[288] = 0;
    im[290] = 0;
    return im;
}

class ConfigFichier : public ::testing::Test {
protected:
    aides::DossierTemp dossier;
    std::string chemin = dossier.fichier("R6tV4-0.korcnf");
};

TEST(ConfigRecord, DefaultsAtEveryOffset) {
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    Image attendu = imageParDefaut();
    Image obtenu = encoder(cfg);
    EXPECT_EQ(premiereDifference(attendu, obtenu), -1);
}

TEST(ConfigRecord, DefaultsLeaveUnsetFieldsAndReservedBytes) {
    // Decode a patterned image, apply the defaults: only the default fields change.
    R6tConfig cfg{};
    Image motif = imageMotif();
    R6tConfigDepuisOctets(&cfg, motif.data());
    R6tConfigDefaut(&cfg);
    Image im = encoder(cfg);
    Image defauts = imageParDefaut();
    // Fields that the defaults set, as [offset, size).
    const std::pair<size_t, size_t> poses[] = {
        {0, 8}, {32, 256}, {289, 2}, {320, 6}, {344, 16}, {416, 16}, {448, 96},
        {552, 24}, {608, 6}, {620, 8}};
    std::vector<bool> pose(688, false);
    for (auto [o, n] : poses)
        for (size_t i = o; i < o + n; ++i)
            pose[i] = true;
    for (size_t i = 0; i < 688; ++i) {
        if (pose[i])
            EXPECT_EQ(im[i], defauts[i]) << "default byte at offset " << i;
        else
            EXPECT_EQ(im[i], motif[i]) << "byte at offset " << i << " must stay unchanged";
    }
}

TEST(ConfigRecord, DecodesFieldsAtTheirOffsets) {
    Image im(688, 0);
    le32(im, 0, 7);
    le32(im, 4, 3);
    le32(im, 32 + 4 * 63, 0xFFFFFFFE);   // -2
    im[288] = 1;
    im[290] = 1;
    texte(im, 296, "KORVANEL");
    texte(im, 312, "4.2");
    le32(im, 344, 2);
    le32(im, 356, 350);
    le32(im, 380 + 20, 411);   // Z G-width
    le32(im, 416 + 32 + 28, 0x123456);   // colour[7]
    leF64(im, 560, 7.0);
    le32(im, 608 + 20, 2);     // nAxes
    le32(im, 608 + 28, 2);     // axisIndex[1]
    leF64(im, 680, 1.25);      // duration
    R6tConfig cfg{};
    R6tConfigDepuisOctets(&cfg, im.data());
    EXPECT_EQ(cfg.port, 7);
    EXPECT_EQ(cfg.nPorts, 3);
    EXPECT_EQ(cfg.ports[63], -2);
    EXPECT_EQ(cfg.connected, 1);
    EXPECT_EQ(cfg.autoConnect, 0);
    EXPECT_EQ(cfg.measuring, 1);
    EXPECT_STREQ(cfg.deviceName, "KORVANEL");
    EXPECT_STREQ(cfg.version, "4.2");
    EXPECT_EQ(cfg.calibre, 2);
    EXPECT_EQ(cfg.frequency, 350);
    EXPECT_EQ(cfg.calib[5], 411);
    EXPECT_EQ(cfg.aff.colour[R6T_SLOT_TEMPS], 0x123456);
    EXPECT_EQ(cfg.aff.yMax, 7.0);
    EXPECT_EQ(cfg.acq.nAxes, 2);
    EXPECT_EQ(cfg.acq.axisIndex[1], 2);
    EXPECT_EQ(cfg.acq.duration, 1.25);
}

TEST(ConfigRecord, EveryByteSurvivesDecodeAndEncode) {
    Image motif = imageMotif();
    R6tConfig cfg{};
    R6tConfigDepuisOctets(&cfg, motif.data());
    EXPECT_EQ(premiereDifference(encoder(cfg), motif), -1);

    uint8_t bloc[R6T_BLOC_ACQ_SIZE];
    R6tBlocAcq acq{};
    R6tBlocAcqDepuisOctets(&acq, motif.data() + 608);
    R6tBlocAcqVersOctets(&acq, bloc);
    EXPECT_EQ(std::memcmp(bloc, motif.data() + 608, sizeof bloc), 0);
}

TEST(ConfigRecord, RangeTableAndYScale) {
    struct Cas {
        int calibre;
        float echelle;
        double yMax;
    };
    // Codes outside 0 to 3 come only from a damaged file: they count as code 0.
    const Cas cas[] = {{0, 0.0f, 1.0}, {1, 1.5f, 2.0}, {2, 6.0f, 7.0}, {3, 0.0f, 1.0},
                       {4, 0.0f, 1.0}, {-1, 0.0f, 1.0}, {INT_MAX, 0.0f, 1.0}, {INT_MIN, 0.0f, 1.0}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.calibre);
        EXPECT_EQ(R6tEchelleCalibre(c.calibre), c.echelle);
        R6tConfig cfg{};
        cfg.calibre = c.calibre;
        cfg.aff.yMin = 99.0;
        cfg.aff.yMax = 99.0;
        R6tInitEchelle(&cfg);
        EXPECT_EQ(cfg.aff.yMax, c.yMax);
        EXPECT_EQ(cfg.aff.yMin, -c.yMax);
    }
}

TEST(ConfigRecord, DisplayDefaultsKeepTheYScale) {
    R6tBlocAff aff{};
    aff.yMin = -5.5;
    aff.yMax = 3.25;
    aff.colour[R6T_SLOT_BATTERIE] = 0x111111;
    R6tAffDefaut(&aff);
    EXPECT_EQ(aff.yMin, -5.5);
    EXPECT_EQ(aff.yMax, 3.25);
    EXPECT_EQ(aff.colour[R6T_SLOT_BATTERIE], aff.colour[R6T_SLOT_TEMPS]);
    EXPECT_EQ(aff.colour[4], 0x1000000);
    EXPECT_EQ(aff.factor, 9.80665);
}

TEST_F(ConfigFichier, MissingFileIsCreatedWithTheDefaults) {
    R6tConfig cfg{};
    R6tCharger(chemin.c_str(), &cfg);
    Image disque = aides::lireFichier(chemin);
    EXPECT_EQ(premiereDifference(disque, imageParDefaut()), -1);
    EXPECT_EQ(premiereDifference(encoder(cfg), imageParDefaut()), -1);
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
}

TEST_F(ConfigFichier, SaveAndLoadGiveTheSameRecord) {
    R6tConfig cfg{};
    Image motif = imageMotif();
    R6tConfigDepuisOctets(&cfg, motif.data());
    R6tSauver(chemin.c_str(), &cfg);
    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), motif), -1);

    R6tConfig relu{};
    R6tCharger(chemin.c_str(), &relu);
    EXPECT_EQ(premiereDifference(encoder(relu), charge(motif)), -1);
    // Loading leaves the file as it is.
    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), motif), -1);
}

TEST_F(ConfigFichier, LongerFileGivesItsFirstBytesAndIsRewrittenAt688) {
    Image longue = imageMotif();
    longue.resize(1000, 0xAB);
    ASSERT_TRUE(aides::ecrireFichier(chemin, longue));
    R6tConfig cfg{};
    R6tCharger(chemin.c_str(), &cfg);
    EXPECT_EQ(premiereDifference(encoder(cfg), charge(imageMotif())), -1);
    R6tSauver(chemin.c_str(), &cfg);
    EXPECT_EQ(aides::lireFichier(chemin).size(), 688u);
}

TEST_F(ConfigFichier, ShorterFileFillsOnlyTheLeadingBytes) {
    Image courte(100, 0x5A);
    ASSERT_TRUE(aides::ecrireFichier(chemin, courte));
    R6tConfig cfg{};
    Image avant = imageMotif();
    R6tConfigDepuisOctets(&cfg, avant.data());
    R6tCharger(chemin.c_str(), &cfg);
    Image apres = encoder(cfg);
    const Image attendu = charge(avant);
    for (size_t i = 0; i < 688; ++i)
        ASSERT_EQ(apres[i], i < 100 ? 0x5A : attendu[i]) << "offset " << i;
    // An empty file changes nothing, and no defaults are applied.
    ASSERT_TRUE(aides::ecrireFichier(chemin, {}));
    R6tCharger(chemin.c_str(), &cfg);
    EXPECT_EQ(premiereDifference(encoder(cfg), apres), -1);
    EXPECT_EQ(aides::lireFichier(chemin).size(), 0u);
}

TEST_F(ConfigFichier, DamagedRangeCodeGivesTheSmallestScale) {
    Image im = imageParDefaut();
    le32(im, 344, 0x7FFFFFFF);
    ASSERT_TRUE(aides::ecrireFichier(chemin, im));
    R6tConfig cfg{};
    R6tCharger(chemin.c_str(), &cfg);
    EXPECT_EQ(cfg.calibre, 0x7FFFFFFF);   // taken as read
    R6tInitEchelle(&cfg);
    EXPECT_EQ(cfg.aff.yMax, 1.0);
    EXPECT_EQ(cfg.aff.yMin, -1.0);
}

// A program that was stopped short (killed, a crash) leaves the connected and
// measuring flags set in its file: no port is open at start, so loading
// clears both, whatever the file gave, and the file is not rewritten.
TEST_F(ConfigFichier, LoadClearsTheConnectedAndMeasuringFlags) {
    struct Cas {
        const char *nom;
        long taille;   // bytes of the file with both flags set; -1: no file
    };
    const Cas cas[] = {{"whole file", 688}, {"file ending after the flags", 291},
                       {"file ending before them", 100}, {"no file", -1}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        unlink(chemin.c_str());
        Image im = imageParDefaut();
        im[288] = 1;
        im[290] = 1;
        le32(im, 0, 5);   // port
        if (c.taille >= 0) {
            ASSERT_TRUE(aides::ecrireFichier(chemin, Image(im.begin(), im.begin() + c.taille)));
        }
        // The record in memory has them set too (a shorter file keeps them).
        R6tConfig cfg{};
        cfg.connected = 1;
        cfg.measuring = 1;
        R6tCharger(chemin.c_str(), &cfg);
        EXPECT_EQ(cfg.connected, 0);
        EXPECT_EQ(cfg.measuring, 0);
        if (c.taille >= 0) {
            EXPECT_EQ(cfg.port, 5);   // the file was read
            EXPECT_EQ(aides::lireFichier(chemin).size(), size_t(c.taille)) << "the file is not rewritten";
        } else {
            // The file made for a first start holds them cleared too.
            EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), imageParDefaut()), -1);
        }
    }
}

TEST_F(ConfigFichier, SaveReplacesTheFileAndKeepsItsMode) {
    ASSERT_TRUE(aides::ecrireFichier(chemin, Image(688, 0xEE)));
    ASSERT_EQ(chmod(chemin.c_str(), 0640), 0);
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    R6tSauver(chemin.c_str(), &cfg);
    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), imageParDefaut()), -1);
    struct stat st;
    ASSERT_EQ(stat(chemin.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});

    // A new file gets the usual mode of a new file.
    std::string neuf = dossier.fichier("neuf.korcnf");
    mode_t masque = umask(022);
    R6tSauver(neuf.c_str(), &cfg);
    umask(masque);
    ASSERT_EQ(stat(neuf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A write that fails part-way (the file-size limit stops it after 100 bytes,
// whoever runs the test) leaves the old file whole and no temporary behind.
TEST_F(ConfigFichier, FailedWriteKeepsTheOldFile) {
    Image ancienne = imageMotif();
    ASSERT_TRUE(aides::ecrireFichier(chemin, ancienne));
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);

    struct rlimit avant;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
    void (*signalAvant)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = avant;
    limite.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    R6tSauver(chemin.c_str(), &cfg);
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signalAvant);

    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), ancienne), -1);
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
}

TEST_F(ConfigFichier, UnwritablePlacesAreLeftAlone) {
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    // A folder that does not exist: nothing is created.
    R6tSauver(dossier.fichier("absent/R6tV4-0.korcnf").c_str(), &cfg);
    EXPECT_TRUE(dossier.noms().empty());
    // A path that is a directory: it stays a directory, no temporary is left.
    std::string rep = dossier.fichier("rep");
    ASSERT_EQ(mkdir(rep.c_str(), 0755), 0);
    R6tSauver(rep.c_str(), &cfg);
    struct stat st;
    ASSERT_EQ(stat(rep.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"rep"});
}

// A read-only file cannot be opened for writing: it stays as it is, even in a
// folder where a file could replace it. Run as a user without privileges.
TEST_F(ConfigFichier, ReadOnlyFileIsLeftAlone) {
    ASSERT_EQ(chmod(dossier.chemin().c_str(), 0777), 0);
    Image ancienne = imageMotif();
    ASSERT_TRUE(aides::ecrireFichier(chemin, ancienne));
    ASSERT_EQ(chmod(chemin.c_str(), 0444), 0);
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    pid_t fils = fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        R6tSauver(chemin.c_str(), &cfg);
        _exit(0);
    }
    int etat = -1;
    ASSERT_EQ(waitpid(fils, &etat, 0), fils);
    ASSERT_TRUE(WIFEXITED(etat));
    ASSERT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), ancienne), -1);
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
}

// A writable file in a folder where no new file may be made (a shared
// install): the file can be opened for writing, so it is saved in place.
// Run as a user without privileges.
TEST_F(ConfigFichier, WritableFileInALockedFolderIsSaved) {
    Image ancienne = imageMotif();
    ASSERT_TRUE(aides::ecrireFichier(chemin, ancienne));
    ASSERT_EQ(chmod(chemin.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dossier.chemin().c_str(), 0555), 0);
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    pid_t fils = fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        R6tSauver(chemin.c_str(), &cfg);
        _exit(0);
    }
    int etat = -1;
    ASSERT_EQ(waitpid(fils, &etat, 0), fils);
    chmod(dossier.chemin().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(etat));
    ASSERT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), imageParDefaut()), -1);
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
}

TEST_F(ConfigFichier, LinkIsFollowedAndOtherFilesAreNotReplaced) {
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    // A link to the configuration: the file it names is written, the link stays.
    std::string vrai = dossier.fichier("vrai.korcnf");
    ASSERT_TRUE(aides::ecrireFichier(vrai, Image(10, 1)));
    ASSERT_EQ(symlink(vrai.c_str(), chemin.c_str()), 0);
    R6tSauver(chemin.c_str(), &cfg);
    struct stat st;
    ASSERT_EQ(lstat(chemin.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(premiereDifference(aides::lireFichier(vrai), imageParDefaut()), -1);
    EXPECT_EQ(dossier.noms(), (std::vector<std::string>{"R6tV4-0.korcnf", "vrai.korcnf"}));

    // A socket in the way cannot be written and is not replaced by a file.
    std::string prise = dossier.fichier("prise");
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, prise.c_str(), sizeof adresse.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse), 0);
    R6tSauver(prise.c_str(), &cfg);
    close(s);
    ASSERT_EQ(lstat(prise.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(dossier.noms(), (std::vector<std::string>{"R6tV4-0.korcnf", "prise", "vrai.korcnf"}));
}

// Runs f in a child process, as an unprivileged user when `autre` (the tests
// run as root, who reads and gives away any file), and waits at most 60 s (a
// child that blocks, on a pipe say, never ends): f's result, -1 when the
// child had to be killed.
int dansUnFils(bool autre, const std::function<int()> &f) {
    pid_t fils = fork();
    if (fils < 0)
        return -2;
    if (fils == 0) {
        if (autre && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        _exit(f());
    }
    int etat = 0;
    if (testwait::sleepUntil([&] { return waitpid(fils, &etat, WNOHANG) == fils; }, "the child's end",
                             std::chrono::seconds(60)))
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    kill(fils, SIGKILL);
    waitpid(fils, &etat, 0);
    return -1;
}

// Loads the file into an empty record: 0 when it holds the defaults afterwards.
int chargeLesDefauts(const std::string &chemin) {
    R6tConfig cfg{};
    R6tCharger(chemin.c_str(), &cfg);
    return premiereDifference(encoder(cfg), imageParDefaut()) == -1 ? 0 : 1;
}

// A pipe or a directory named like the file: never opened for reading (a
// pipe would block the start for ever), the defaults used, nothing made.
TEST_F(ConfigFichier, NotARegularFileGivesTheDefaultsAndStaysAsItIs) {
    ASSERT_EQ(mkfifo(chemin.c_str(), 0644), 0);
    EXPECT_EQ(dansUnFils(false, [&] { return chargeLesDefauts(chemin); }), 0);
    struct stat st;
    ASSERT_EQ(lstat(chemin.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Saving does not block on it either, and leaves it a pipe.
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    EXPECT_EQ(dansUnFils(false, [&] {
                  R6tSauver(chemin.c_str(), &cfg);
                  return 0;
              }),
              0);
    ASSERT_EQ(lstat(chemin.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
    unlink(chemin.c_str());

    ASSERT_EQ(mkdir(chemin.c_str(), 0755), 0);
    EXPECT_EQ(dansUnFils(false, [&] { return chargeLesDefauts(chemin); }), 0);
    ASSERT_EQ(lstat(chemin.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
}

// A file the user may not read, though he may write it, is kept untouched;
// the defaults are used.
TEST_F(ConfigFichier, UnreadableFileIsKeptAndTheDefaultsUsed) {
    ASSERT_EQ(chmod(dossier.chemin().c_str(), 0777), 0);
    Image ancienne = imageMotif();
    ASSERT_TRUE(aides::ecrireFichier(chemin, ancienne));
    ASSERT_EQ(chmod(chemin.c_str(), 0622), 0);
    EXPECT_EQ(dansUnFils(true, [&] { return chargeLesDefauts(chemin); }), 0);
    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), ancienne), -1);
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
}

// Another user's writable file: the save cannot give a new file to its
// owner, so it writes the file in place and the owner stays.
TEST_F(ConfigFichier, AnotherUsersFileIsSavedInPlaceAndKeepsItsOwner) {
    ASSERT_EQ(chmod(dossier.chemin().c_str(), 0777), 0);
    ASSERT_TRUE(aides::ecrireFichier(chemin, imageMotif()));
    ASSERT_EQ(chmod(chemin.c_str(), 0666), 0);
    struct stat avant;
    ASSERT_EQ(stat(chemin.c_str(), &avant), 0);
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    EXPECT_EQ(dansUnFils(true, [&] {
                  R6tSauver(chemin.c_str(), &cfg);
                  return 0;
              }),
              0);
    struct stat apres;
    ASSERT_EQ(stat(chemin.c_str(), &apres), 0);
    EXPECT_EQ(apres.st_uid, avant.st_uid);
    EXPECT_EQ(apres.st_ino, avant.st_ino);
    EXPECT_EQ(premiereDifference(aides::lireFichier(chemin), imageParDefaut()), -1);
    EXPECT_EQ(dossier.noms(), std::vector<std::string>{"R6tV4-0.korcnf"});
}

}  // namespace
