// Acquisition files: the record's file image, title lines, the comment
// dialog, save, load and the text export.
#include "aides.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/tube_bloquant.h"

#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/octets.h"
#include "platform/util/util.h"

namespace {

using aides::DossierTemp;
using aides::Boites;
using aides::sonde;
using testtube::TubeBloquant;

// Size in bytes of the record's file image. The tests below find its fields at fixed offsets: the
// channels from 0, the count at 12, the frequency at 16, the duration at 72, eight value slots of
// 524280 bytes (65535 doubles each) from 80, the comment at 4194320 (80 + 8 × 524280), then the
// two titles and the filter.
constexpr size_t TAILLE = R6T_MESURES_SIZE;

// The record comes zeroed, padding included. Tests compare whole records with memcmp, which also
// sees padding bytes, so two records built here start with equal padding.
std::unique_ptr<R6tMesures> nouveau() {
    std::unique_ptr<R6tMesures> m(new R6tMesures);
    std::memset(m.get(), 0, sizeof *m);
    return m;
}

// A record image of random bytes with a valid count and ended texts.
std::vector<uint8_t> imageAleatoire(int count, unsigned graine) {
    std::vector<uint8_t> img(TAILLE);
    std::mt19937 g(graine);
    for (auto &b : img)
        b = uint8_t(g());
    // Only the count at offset 12 is set on purpose, so the caller picks a valid or an invalid
    // one. Every other number, the filter included, stays random.
    octets::putI32(img.data() + 12, count);
    // One zero in each text field keeps every text ended within its field: the channels are 8
    // bytes, the comment 1024 from 4194320, each title 128 from 4195344 and 4195472. The zero need
    // not be the field's last byte.
    img[7] = 0;                   // channels
    img[4194320 + 500] = 0;       // comment
    img[4195344 + 127] = 0;       // title 1
    img[4195472 + 60] = 0;        // title 2
    return img;
}

// Turns file bytes into a string, so an export can be compared with string literals.
std::string texte(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// Date and time of the system, as the program reads them.
struct Instant {
    int jour = 0, mois = 0, annee = 0, heures = 0, minutes = 0, secondes = 0;
    // Compares all six fields, so a tick of the seconds between two reads makes two instants
    // differ.
    bool operator==(const Instant &o) const {
        return jour == o.jour && mois == o.mois && annee == o.annee && heures == o.heures &&
               minutes == o.minutes && secondes == o.secondes;
    }
    static Instant maintenant() {
        Instant i;
        // GetSystemDate fills month, day and year in that order, hence the month's address first.
        GetSystemDate(&i.mois, &i.jour, &i.annee);
        GetSystemTime(&i.heures, &i.minutes, &i.secondes);
        return i;
    }
};

// Runs f, which reads the date and time once, until the instant read before
// and after it is the same: f then read that instant.
Instant auMemeInstant(const std::function<void()> &f) {
    // The instant is read before and after f. If the second ticks during f, the two reads differ
    // and f runs again. The instant returned is therefore the one f itself read. This needs an f
    // that reads once and can be run again.
    for (;;) {
        const Instant avant = Instant::maintenant();
        f();
        if (Instant::maintenant() == avant)
            return avant;
    }
}

// For the scope, a time zone in which today's day and month differ (one of
// two neighbouring dates always has them apart), so that a date written month
// first cannot pass for one written day first.
class JourDifferentDuMois {
public:
    // Keeps the former TZ, or notes that there was none, so the destructor can put back exactly
    // that.
    JourDifferentDuMois() {
        if (const char *tz = std::getenv("TZ"))
            avant_ = tz;
        else
            sansTz_ = true;
        // In POSIX TZ strings the sign is the inverse of the offset: "<+14>-14" is fourteen hours
        // ahead of UTC and "<-12>+12" twelve behind. tzset makes the C library read TZ again
        // before the date is taken.
        for (const char *tz : {"UTC0", "<+14>-14", "<-12>+12"}) {
            setenv("TZ", tz, 1);
            tzset();
            const Instant i = Instant::maintenant();
            // The first zone whose day and month differ is kept. If UTC reads 5/5, a UTC hour of
            // 10 or more gives 6/5 fourteen hours ahead, and an hour below 12 gives 4/5 twelve
            // hours behind. So one of the two always works.
            if (i.jour != i.mois)
                return;
        }
        // ADD_FAILURE marks the test failed but lets it run on in whatever zone was set last.
        ADD_FAILURE() << "no time zone gives a day apart from the month";
    }
    // Puts TZ back as it was, or removes it, and calls tzset so later tests read dates in their
    // own zone.
    ~JourDifferentDuMois() {
        if (sansTz_)
            unsetenv("TZ");
        else
            setenv("TZ", avant_.c_str(), 1);
        tzset();
    }
    // Copying is deleted so the restore runs once per scope.
    JourDifferentDuMois(const JourDifferentDuMois &) = delete;
    JourDifferentDuMois &operator=(const JourDifferentDuMois &) = delete;

private:
    std::string avant_;
    bool sansTz_ = false;
};

class Fichiers : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        // Boxes read by an earlier test would otherwise count in boiteLue's check for exactly one
        // box.
        Boites::instance().lues().clear();
        sonde().vider();
        // Called at both ends of each test, as after each expected error in erreurExport, so a
        // test does not start on another's leftovers.
        R6tDeplanter();
        // The idle title lines depend on connected (see TitleLines), so each test starts with it
        // at 0.
        R6tG.connected = 0;
        m = nouveau();
    }
    void TearDown() override {
        // toutJoue fails the test when an answer queued with lireEtFermer was never taken by a
        // box.
        EXPECT_TRUE(Boites::toutJoue()) << "a box that was expected did not show";
        ScriptedUser::Reset();
        R6tDeplanter();
    }
    // The one error box read, with its texts.
    void boiteLue(const char *entete, const std::string &message) {
        // Exactly one box must have been read. Button 3, "__VALIDER", is its only button shown.
        // The list is cleared so a later call in the same test counts anew.
        auto &l = Boites::instance().lues();
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].entete, entete);
        EXPECT_EQ(l[0].message, message);
        EXPECT_EQ(l[0].detail, "");
        EXPECT_EQ(l[0].bouton3, "__VALIDER");
        EXPECT_EQ(l[0].bouton2Visible, 0);
        l.clear();
    }
    // The text export reports through the pending error, not a box. After the check, R6tDeplanter
    // runs so the next check starts with no error.
    void erreurExport() {
        EXPECT_EQ(R6tErreur(), R6T_ERR_IHM);
        EXPECT_STREQ(R6tErreurTitre(), "SAUVEGARDE MESURES :");
        EXPECT_STREQ(R6tErreurMessage(), "Problème ouverture fichier ASCII ?");
        R6tDeplanter();
    }
    DossierTemp dossier;
    std::unique_ptr<R6tMesures> m;
};

// ---- file image ---------------------------------------------------------------------

TEST_F(Fichiers, RecordImageAtItsOffsets) {
    // Six bytes, so the terminator is copied too.
    std::memcpy(m->acq.channels, "X-Z--", 6);
    // 0x01020304 has a different value in each byte, so p[12] == 0x04 and p[15] == 0x01 show the
    // count is stored low byte first.
    m->acq.count = 0x01020304;
    m->acq.frequency = 350;
    m->acq.duration = 2.5;
    m->val[R6T_SLOT_X][0] = 1.5;
    // The last element of the time slot. Its offset, 80 + 7 × 524280 + 8 × 65534, shows that time
    // is the eighth slot and that each slot holds 65535 doubles.
    m->val[R6T_SLOT_TEMPS][65534] = -3.25;
    m->val[R6T_SLOT_MODULE][100] = 0.125;
    std::strcpy(m->comment, "commentaire");
    std::strcpy(m->titre1, "titre 1");
    std::strcpy(m->titre2, "titre 2");
    m->filtre.on = 1;
    m->filtre.order = 4;
    m->filtre.onCopy = 1;
    m->filtre.fs = 190.0;
    m->filtre.fc = 12.5;
    // Filled with 0xEE so a byte the encoder skips would not pass for a zero.
    std::vector<uint8_t> img(TAILLE, 0xEE);
    R6tMesuresVersOctets(m.get(), img.data());
    const uint8_t *p = img.data();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p), 5), "X-Z--");
    EXPECT_EQ(p[12], 0x04);
    EXPECT_EQ(p[15], 0x01);
    EXPECT_EQ(octets::getI32(p + 16), 350);
    EXPECT_EQ(octets::getF64(p + 72), 2.5);
    EXPECT_EQ(octets::getF64(p + 80), 1.5);
    EXPECT_EQ(octets::getF64(p + 80 + 7 * 524280 + 8 * 65534), -3.25);
    EXPECT_EQ(octets::getF64(p + 2621480 + 800), 0.125);
    EXPECT_STREQ(reinterpret_cast<const char *>(p + 4194320), "commentaire");
    EXPECT_STREQ(reinterpret_cast<const char *>(p + 4195344), "titre 1");
    EXPECT_STREQ(reinterpret_cast<const char *>(p + 4195472), "titre 2");
    // Filter layout: on, order and onCopy as 4-byte integers at 4195600, 4195604 and 4195608. fs
    // and fc are doubles from 4195616, four bytes after the last integer ends.
    EXPECT_EQ(octets::getI32(p + 4195600), 1);
    EXPECT_EQ(octets::getI32(p + 4195604), 4);
    EXPECT_EQ(octets::getI32(p + 4195608), 1);
    EXPECT_EQ(octets::getF64(p + 4195616), 190.0);
    EXPECT_EQ(octets::getF64(p + 4195624), 12.5);
    // Decoded back, the record is the same.
    auto r = nouveau();
    // Decoded into another zeroed record, so the memcmp over the whole struct compares padding
    // that starts equal.
    R6tMesuresDepuisOctets(r.get(), img.data());
    EXPECT_EQ(std::memcmp(r.get(), m.get(), sizeof *m), 0);
}

TEST_F(Fichiers, SaveAndLoadRoundTripByteForByte) {
    const std::vector<uint8_t> img = imageAleatoire(1234, 7);
    R6tMesuresDepuisOctets(m.get(), img.data());
    const std::string chemin = dossier.fichier("essai.r6tcq");
    R6tAcqSauver(chemin.c_str(), m.get());
    EXPECT_EQ(R6tErreur(), 0);
    // The file holds exactly the image bytes, random filter and value bytes included.
    EXPECT_EQ(aides::lireFichier(chemin), img);
    // Saving also writes the text export beside the record, under the same name with .txt.
    EXPECT_EQ(dossier.noms(), (std::vector<std::string>{"essai.r6tcq", "essai.txt"}));

    auto r = nouveau();
    // Filled with 0x55 so any field the load leaves unwritten shows in the re-encoded bytes.
    std::memset(r.get(), 0x55, sizeof *r);
    ASSERT_EQ(R6tAcqCharger(chemin.c_str(), r.get()), 1);
    std::vector<uint8_t> relu(TAILLE);
    R6tMesuresVersOctets(r.get(), relu.data());
    EXPECT_TRUE(relu == img);

    // A second save replaces the file whole.
    const std::vector<uint8_t> autre = imageAleatoire(3, 8);
    // The second image has count 3. The file must equal it byte for byte, with nothing left of the
    // first.
    R6tMesuresDepuisOctets(m.get(), autre.data());
    R6tAcqSauver(chemin.c_str(), m.get());
    EXPECT_TRUE(aides::lireFichier(chemin) == autre);
    EXPECT_EQ(dossier.noms(), (std::vector<std::string>{"essai.r6tcq", "essai.txt"}));
}

TEST_F(Fichiers, SaveWritesTheExportBeside) {
    const std::string chemin = dossier.fichier("essai.r6tcq");
    R6tAcqSauver(chemin.c_str(), m.get());
    // Even an all-zero record makes a file of the full image size.
    EXPECT_EQ(aides::lireFichier(chemin).size(), TAILLE);
    const std::string t = texte(aides::lireFichier(dossier.fichier("essai.txt")));
    // The export's first line is "FICHIER :", a tab, the export's own path and CR LF.
    const std::string premiere = "FICHIER :\t" + dossier.fichier("essai.txt") + "\r\n";
    EXPECT_EQ(t.substr(0, premiere.size()), premiere);
}

// ---- load ---------------------------------------------------------------------------

struct Mauvais {
    const char *nom;
    // Any value from 0 up is the file's length in bytes; the image is cut to it.
    long taille;     // -1: no file
    // Written at offset 12 of the image before it is cut.
    int count;
    // The end of the box message, after "Fichier <path> ".
    const char *message;
};

// Lets gtest print the case by its name instead of its raw bytes.
void PrintTo(const Mauvais &c, std::ostream *os) { *os << c.nom; }

class ChargementRefuse : public Fichiers, public ::testing::WithParamInterface<Mauvais> {};

TEST_P(ChargementRefuse, LeavesTheRecordWhole) {
    const Mauvais &c = GetParam();
    const std::string chemin = dossier.fichier("mauvais.r6tcq");
    if (c.taille >= 0) {
        std::vector<uint8_t> img = imageAleatoire(c.count, 3);
        // Cuts the image to the case's size. At TAILLE it stays whole, so only its count is wrong.
        img.resize(size_t(c.taille), 0x11);
        ASSERT_TRUE(aides::ecrireFichier(chemin, img));
    }
    // The record gets other known contents and a copy, to show that a refused load changes none of
    // it.
    const std::vector<uint8_t> avant = imageAleatoire(10, 4);
    R6tMesuresDepuisOctets(m.get(), avant.data());
    auto copie = nouveau();
    std::memcpy(copie.get(), m.get(), sizeof *m);

    // Queues the answer, button 3, for the one box the refused load shows.
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    EXPECT_EQ(R6tAcqCharger(chemin.c_str(), m.get()), 0);
    boiteLue("Charger mesures :", "Fichier " + chemin + " " + c.message);
    EXPECT_EQ(std::memcmp(copie.get(), m.get(), sizeof *m), 0);
    // A refused load reports by the box only and leaves no pending error.
    EXPECT_EQ(R6tErreur(), 0);
}

// A missing file gives "inexistant !". Any size below TAILLE, from 0 bytes to one short, gives
// "incorrect !". So does a full-size file whose count is -1, 65536 (one past the 65535 doubles of
// a slot) or 0x7FFFFFFF. The lambda names each case by nom.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, ChargementRefuse,
    ::testing::Values(Mauvais{"Missing", -1, 0, "inexistant !"}, Mauvais{"Empty", 0, 0, "incorrect !"},
                      Mauvais{"OneByte", 1, 0, "incorrect !"}, Mauvais{"HeaderOnly", 80, 5, "incorrect !"},
                      Mauvais{"OneByteShort", long(TAILLE) - 1, 5, "incorrect !"},
                      Mauvais{"NegativeCount", long(TAILLE), -1, "incorrect !"},
                      Mauvais{"CountBeyondTheArrays", long(TAILLE), 65536, "incorrect !"},
                      Mauvais{"HugeCount", long(TAILLE), 0x7FFFFFFF, "incorrect !"}),
    [](const ::testing::TestParamInfo<Mauvais> &i) { return std::string(i.param.nom); });

// A file longer than the record: the record is read, the bytes beyond it
// are ignored.
class ChargementLong : public Fichiers, public ::testing::WithParamInterface<long> {};

// Random bytes follow the image. The load must still return 1, decode exactly the image and show
// no box.
TEST_P(ChargementLong, ReadsTheRecordAndIgnoresTheRest) {
    const std::vector<uint8_t> img = imageAleatoire(321, 11);
    std::vector<uint8_t> fichier = img;
    std::mt19937 g(12);
    for (long i = 0; i < GetParam(); ++i)
        fichier.push_back(uint8_t(g()));
    const std::string chemin = dossier.fichier("long.r6tcq");
    ASSERT_TRUE(aides::ecrireFichier(chemin, fichier));
    std::memset(m.get(), 0x55, sizeof *m);
    ASSERT_EQ(R6tAcqCharger(chemin.c_str(), m.get()), 1);
    std::vector<uint8_t> relu(TAILLE);
    R6tMesuresVersOctets(m.get(), relu.data());
    EXPECT_TRUE(relu == img);
    EXPECT_EQ(m->acq.count, 321);
    EXPECT_TRUE(Boites::instance().lues().empty()) << "no error box";
    EXPECT_EQ(R6tErreur(), 0);
}

// Names the cases: 1 gives OneByteOver, TAILLE gives Twice (a file twice the record's length),
// 4096 gives Over4096.
INSTANTIATE_TEST_SUITE_P(Fichiers, ChargementLong, ::testing::Values(1L, 4096L, long(TAILLE)),
                         [](const ::testing::TestParamInfo<long> &i) {
                             return i.param == 1 ? std::string("OneByteOver")
                                                 : i.param == long(TAILLE) ? std::string("Twice")
                                                                           : "Over" + std::to_string(i.param);
                         });

// ---- names out of ASCII -------------------------------------------------------------

// A file name as the file system holds it (UTF-8, as the file popup gives
// it) and as the export and the boxes write it (Latin-1, '?' for what
// Latin-1 cannot hold).
struct Nom {
    const char *cas;
    const char *disque;
    const char *texte;
};

// Lets gtest print the case by its name.
void PrintTo(const Nom &c, std::ostream *os) { *os << c.cas; }

class NomAccentue : public Fichiers, public ::testing::WithParamInterface<Nom> {};

// Saved, exported and loaded back under that name; the export's first line
// and the box of a missing file give the name in Latin-1.
TEST_P(NomAccentue, SavedExportedAndLoadedBack) {
    const Nom &c = GetParam();
    const std::vector<uint8_t> img = imageAleatoire(77, 13);
    R6tMesuresDepuisOctets(m.get(), img.data());
    const std::string chemin = dossier.fichier(std::string(c.disque) + ".r6tcq");
    R6tAcqSauver(chemin.c_str(), m.get());
    EXPECT_EQ(R6tErreur(), 0);
    // On disk, both files keep the name's UTF-8 bytes.
    EXPECT_EQ(dossier.noms(), (std::vector<std::string>{std::string(c.disque) + ".r6tcq",
                                                        std::string(c.disque) + ".txt"}));
    EXPECT_TRUE(aides::lireFichier(chemin) == img);
    const std::string t = texte(aides::lireFichier(dossier.fichier(std::string(c.disque) + ".txt")));
    // The expected first export line uses the Latin-1 form of the same name. The comparison runs
    // up to and including the first line feed.
    const std::string premiere = "FICHIER :\t" + dossier.fichier(std::string(c.texte) + ".txt") + "\r\n";
    EXPECT_EQ(t.substr(0, t.find('\n') + 1), premiere);

    auto r = nouveau();
    ASSERT_EQ(R6tAcqCharger(chemin.c_str(), r.get()), 1);
    EXPECT_EQ(std::memcmp(r.get(), m.get(), sizeof *m), 0);

    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    // The "_2" name was never saved, so this load gets the missing-file box, which gives the name
    // in Latin-1.
    EXPECT_EQ(R6tAcqCharger(dossier.fichier(std::string(c.disque) + "_2.r6tcq").c_str(), r.get()), 0);
    boiteLue("Charger mesures :", "Fichier " + dossier.fichier(std::string(c.texte) + "_2.r6tcq") + " inexistant !");
}

// In Latin1, é and è become 0xE9 and 0xE8. In BeyondLatin1, the euro sign (three bytes) and ł (two
// bytes) each become one '?'. In NotUtf8, a lone 0xFF is not valid UTF-8 and becomes '?'. The
// literal is split after "pi\xc3\xa8" because a hex escape takes every hex digit that follows, and
// "ce" would join it.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, NomAccentue,
    ::testing::Values(Nom{"Latin1", "chute_\xc3\xa9l\xc3\xa8ve", "chute_\xe9l\xe8ve"},
                      Nom{"BeyondLatin1", "pi\xc3\xa8" "ce_\xe2\x82\xac_\xc5\x82", "pi\xe8" "ce_?_?"},
                      Nom{"NotUtf8", "octet_\xff", "octet_?"}),
    [](const ::testing::TestParamInfo<Nom> &i) { return std::string(i.param.cas); });

TEST_F(Fichiers, LoadTakesTheLimitsOfTheCount) {
    // 0 and 65535 are the bounds just inside the -1 and 65536 refused above. The same path is
    // rewritten on each turn.
    for (int count : {0, 65535}) {
        const std::string chemin = dossier.fichier("limite.r6tcq");
        ASSERT_TRUE(aides::ecrireFichier(chemin, imageAleatoire(count, 5)));
        ASSERT_EQ(R6tAcqCharger(chemin.c_str(), m.get()), 1) << count;
        EXPECT_EQ(m->acq.count, count);
    }
}

TEST_F(Fichiers, TextsWithoutTerminatorAreCutAtTheirField) {
    std::vector<uint8_t> img = imageAleatoire(2, 6);
    // Every byte of each text field is set, with no zero, overwriting the zeros imageAleatoire put
    // there.
    std::memset(img.data(), 'C', 8);
    std::memset(img.data() + 4194320, 'B', 1024);
    std::memset(img.data() + 4195344, 'A', 128);
    std::memset(img.data() + 4195472, 'D', 128);
    const std::string chemin = dossier.fichier("sans_zero.r6tcq");
    ASSERT_TRUE(aides::ecrireFichier(chemin, img));
    ASSERT_EQ(R6tAcqCharger(chemin.c_str(), m.get()), 1);
    // Each loaded text keeps all but its field's last byte: 8 bytes give 7, 1024 give 1023, 128
    // give 127.
    EXPECT_EQ(std::string(m->acq.channels), std::string(7, 'C'));
    EXPECT_EQ(std::string(m->comment), std::string(1023, 'B'));
    EXPECT_EQ(std::string(m->titre1), std::string(127, 'A'));
    EXPECT_EQ(std::string(m->titre2), std::string(127, 'D'));
    // Such a record exports without reading beyond its fields.
    R6tAcqExporterTexte(dossier.fichier("sans_zero.txt").c_str(), m.get());
    const std::string t = texte(aides::lireFichier(dossier.fichier("sans_zero.txt")));
    // The two titles stand on consecutive lines. The comment is followed by three CR LF before
    // "MESURES :".
    EXPECT_NE(t.find("\r\n" + std::string(127, 'A') + "\r\n" + std::string(127, 'D') + "\r\n"), std::string::npos);
    EXPECT_NE(t.find("COMMENTAIRE :\r\n" + std::string(1023, 'B') + "\r\n\r\n\r\nMESURES :"), std::string::npos);
}

// ---- save failures ------------------------------------------------------------------

TEST_F(Fichiers, SaveIntoAFolderThatRefusesIt) {
    // The subfolder does not exist, so neither file can be opened.
    const std::string chemin = dossier.fichier("absent/essai.r6tcq");
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    R6tAcqSauver(chemin.c_str(), m.get());
    // The record's failure shows a box. The export then fails too and leaves the pending error.
    boiteLue("Sauver mesures :", "Problème ouverture fichier ?");
    erreurExport();
    EXPECT_TRUE(dossier.noms().empty());
}

// The record and its export are each written whole or not at all: on a full
// disk both former files stay as they were.
TEST_F(Fichiers, SaveOntoAFullDiskKeepsTheOldFiles) {
    const std::string chemin = dossier.fichier("essai.r6tcq");
    const std::vector<uint8_t> ancien = imageAleatoire(4, 9);
    ASSERT_TRUE(aides::ecrireFichier(chemin, ancien));
    const std::string cheminTexte = dossier.fichier("essai.txt");
    R6tMesuresDepuisOctets(m.get(), ancien.data());
    // The old export is written from the old record, so both old files exist before the failing
    // save.
    R6tAcqExporterTexte(cheminTexte.c_str(), m.get());
    ASSERT_EQ(R6tErreur(), 0);
    const std::vector<uint8_t> ancienTexte = aides::lireFichier(cheminTexte);
    ASSERT_GT(ancienTexte.size(), 0u);
    // 65535 rows make an export far longer than the limit too.
    R6tMesuresDepuisOctets(m.get(), imageAleatoire(65535, 10).data());

    // SIGXFSZ is ignored, so writing past RLIMIT_FSIZE makes the write fail with EFBIG instead of
    // ending the process.
    struct sigaction ign {}, avant {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ign, &avant);
    rlimit lim{}, limAvant{};
    getrlimit(RLIMIT_FSIZE, &limAvant);
    // 1 << 20 is 1048576 bytes, below the record image, which runs to at least 4195632 bytes by
    // the offsets above. The export of 65535 rows is longer still.
    lim.rlim_cur = 1 << 20;
    lim.rlim_max = limAvant.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    R6tAcqSauver(chemin.c_str(), m.get());
    // The limit and the handler are restored right after the save, before the ASSERT in boiteLue
    // could leave the test early with them still in force.
    setrlimit(RLIMIT_FSIZE, &limAvant);
    sigaction(SIGXFSZ, &avant, nullptr);

    boiteLue("Sauver mesures :", "Problème écriture fichier ?");
    erreurExport();
    EXPECT_TRUE(aides::lireFichier(chemin) == ancien);
    EXPECT_TRUE(aides::lireFichier(cheminTexte) == ancienTexte) << "the former export was cut";
    // No temporary file left behind.
    EXPECT_EQ(dossier.noms(), (std::vector<std::string>{"essai.r6tcq", "essai.txt"}));
}

TEST_F(Fichiers, ExportFailingPartWayRaisesThePendingError) {
    // /dev/full opens, but on Linux every write to it fails with ENOSPC. This export therefore
    // fails after a good open, and the next one fails at the open. Both leave the same pending
    // error.
    m->acq.count = 100;
    R6tAcqExporterTexte("/dev/full", m.get());
    erreurExport();
    R6tAcqExporterTexte(dossier.fichier("absent/essai.txt").c_str(), m.get());
    erreurExport();
    EXPECT_TRUE(dossier.noms().empty());
}

// A named pipe (or a directory) where a file is expected: nothing waits on
// it, each operation reports a file that cannot be opened, and it stays
// what it is.
TEST_F(Fichiers, PipeOrDirectoryInPlaceOfAFile) {
    const std::string acq = dossier.fichier("essai.r6tcq");
    const std::string txt = dossier.fichier("essai.txt");
    // lstat does not follow links. S_ISFIFO confirms the path is still a named pipe and was not
    // replaced by a file.
    auto estUnTube = [](const std::string &p) {
        struct stat st;
        return lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    const std::vector<uint8_t> avant = imageAleatoire(10, 4);
    R6tMesuresDepuisOctets(m.get(), avant.data());
    auto copie = nouveau();
    std::memcpy(copie.get(), m.get(), sizeof *m);

    // Loading.
    for (bool tube : {false, true}) {
        SCOPED_TRACE(tube ? "pipe" : "directory");
        // A pipe or a directory where the record file is expected.
        ASSERT_EQ(tube ? mkfifo(acq.c_str(), 0644) : mkdir(acq.c_str(), 0755), 0);
        Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
        // TubeBloquant watches the path. By the messages below, fin() is true when the operation
        // waited on the pipe.
        TubeBloquant attente(acq);
        EXPECT_EQ(R6tAcqCharger(acq.c_str(), m.get()), 0);
        EXPECT_FALSE(attente.fin()) << "the load waited on the pipe";
        // Both cases give the same box as a missing file.
        boiteLue("Charger mesures :", "Fichier " + acq + " inexistant !");
        EXPECT_EQ(std::memcmp(copie.get(), m.get(), sizeof *m), 0);
        EXPECT_EQ(R6tErreur(), 0);
        // The directory is removed. The pipe stays for the save below.
        if (!tube)
            rmdir(acq.c_str());
    }
    ASSERT_TRUE(estUnTube(acq));

    // Saving onto the pipe: the error box, and the export is written.
    {
        Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
        TubeBloquant attente(acq);
        // Saving onto the pipe shows the record's box, leaves no pending error and no regular file
        // there, and still writes the export.
        R6tAcqSauver(acq.c_str(), m.get());
        EXPECT_FALSE(attente.fin()) << "the save waited on the pipe";
    }
    boiteLue("Sauver mesures :", "Problème ouverture fichier ?");
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_TRUE(estUnTube(acq));
    EXPECT_FALSE(aides::lireFichier(txt).empty());

    // The export onto a pipe: the pending error; the record is written.
    unlink(acq.c_str());
    unlink(txt.c_str());
    // The roles swap: the record path is free and the export path is a pipe.
    ASSERT_EQ(mkfifo(txt.c_str(), 0644), 0);
    {
        TubeBloquant attente(txt);
        R6tAcqSauver(acq.c_str(), m.get());
        EXPECT_FALSE(attente.fin()) << "the export waited on the pipe";
    }
    // The export's failure leaves the pending error. The record file equals avant because the
    // refused loads left m as it was.
    erreurExport();
    EXPECT_TRUE(aides::lireFichier(acq) == avant);
    EXPECT_TRUE(estUnTube(txt));
    EXPECT_EQ(dossier.noms(), (std::vector<std::string>{"essai.r6tcq", "essai.txt"}));
}

TEST_F(Fichiers, PathShorterThanFiveCharacters) {
    // "/tmp" is an existing directory and "" names nothing. Each gives the record's box and the
    // export's pending error.
    for (const char *chemin : {"/tmp", ""}) {
        Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
        R6tAcqSauver(chemin, m.get());
        boiteLue("Sauver mesures :", "Problème ouverture fichier ?");
        erreurExport();
    }
}

// ---- text export ----------------------------------------------------------------------

// A small acquisition with known values, the shown ones filtered.
void petiteAcquisition(R6tMesures *m) {
    m->acq.count = 3;
    // The export writes times relative to the first, so these give 0.0000, 0.0050 and 0.0100.
    const double t[3] = {10.0, 10.005, 10.01};
    const double raw[4][3] = {{0.1234, -0.5, 1.0}, {0.0, 0.25, -1.2346}, {0.98765, 1.0, 1.0}, {1.5, 1.25, 2.0}};
    const double shown[4][3] = {{0.12, -0.49, 0.999}, {0.001, 0.2, -1.2}, {0.9876, 0.9999, 1.0005}, {1.4, 1.3, 1.9}};
    // Slots 0, 1, 2 and 5 are the X, Y, Z and module columns of the export. Each is written raw,
    // then from R6tAcqAffichageG under "Flt".
    const int idx[4] = {0, 1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        m->val[R6T_SLOT_TEMPS][i] = t[i];
        for (int k = 0; k < 4; ++k) {
            m->val[idx[k]][i] = raw[k][i];
            R6tAcqAffichageG[idx[k]][i] = shown[k][i];
        }
    }
    std::strcpy(m->titre1, "ACQUISITION du 01/02/2026 à 03:04:05");
    std::strcpy(m->titre2, "Durée :  0.010 s, 3 mesures (période : 200 Hz).");
    // The % sequences and the line feed must come out as text. The line feed is written as CR LF.
    std::strcpy(m->comment, "Essai à 100 % : %d %s %n\nseconde ligne");
}

TEST_F(Fichiers, ExportBytesUnderACommaLocale) {
    petiteAcquisition(m.get());
    const std::string chemin = dossier.fichier("petite.txt");
    Instant i;
    {
        // The comma locale lasts only for the export. The expected text is built after the scope,
        // with the point.
        aides::LocaleNumerique virgule("fr_FR.utf8");
        ASSERT_TRUE(virgule.active()) << "no comma locale on this system";
        JourDifferentDuMois zone;
        // The export runs inside auMemeInstant, so the expected Date and Heure lines use the
        // instant the export read.
        i = auMemeInstant([&] { R6tAcqExporterTexte(chemin.c_str(), m.get()); });
    }
    EXPECT_EQ(R6tErreur(), 0);
    const std::string t = texte(aides::lireFichier(chemin));
    // Lines 2 and 3 hold the date (day first) and the time of the export.
    char date[64];
    std::snprintf(date, sizeof date, "Date :\t%02d/%02d/%04d\r\nHeure :\t%02d:%02d:%02d\r\n", i.jour, i.mois,
                  i.annee, i.heures, i.minutes, i.secondes);
    // The numbers keep the point under the comma locale. %10.3f turns 0.98765 into "     0.988"
    // and -1.2346 into "    -1.235", and row 1's time 10.005 − 10.0 gives "    0.0050".
    const std::string reste =
        "FICHIER :\t" + chemin + "\r\n" + date +
        "\r\n"
        "ACQUISITION du 01/02/2026 à 03:04:05\r\n"
        "Durée :  0.010 s, 3 mesures (période : 200 Hz).\r\n"
        "\r\n"
        "COMMENTAIRE :\r\n"
        "Essai à 100 % : %d %s %n\r\nseconde ligne"
        "\r\n\r\n\r\n"
        "MESURES :\r\n"
        "     Index\t     Temps\t     Axe X\t     Axe X\t     Axe Y\t     Axe Y\t     Axe Z\t     Axe Z\t"
        "    Module\t    Module\t\r\n"
        "          \t       (s)\t       (g)\t   Flt (g)\t       (g)\t   Flt (g)\t       (g)\t   Flt (g)\t"
        "       (g)\t   Flt (g)\t\r\n"
        "         0\t    0.0000\t     0.123\t     0.120\t     0.000\t     0.001\t     0.988\t     0.988\t"
        "     1.500\t     1.400\t\r\n"
        "         1\t    0.0050\t    -0.500\t    -0.490\t     0.250\t     0.200\t     1.000\t     1.000\t"
        "     1.250\t     1.300\t\r\n"
        "         2\t    0.0100\t     1.000\t     0.999\t    -1.235\t    -1.200\t     1.000\t     1.000\t"
        "     2.000\t     1.900\t\r\n"
        "\r\n";
    EXPECT_EQ(t, reste);
}

TEST_F(Fichiers, ExportOfNoMeasure) {
    const std::string chemin = dossier.fichier("vide.txt");
    // The zeroed record has count 0: the two header rows, then the closing blank line, with no
    // rows between.
    R6tAcqExporterTexte(chemin.c_str(), m.get());
    const std::string t = texte(aides::lireFichier(chemin));
    const std::string fin =
        "MESURES :\r\n"
        "     Index\t     Temps\t     Axe X\t     Axe X\t     Axe Y\t     Axe Y\t     Axe Z\t     Axe Z\t"
        "    Module\t    Module\t\r\n"
        "          \t       (s)\t       (g)\t   Flt (g)\t       (g)\t   Flt (g)\t       (g)\t   Flt (g)\t"
        "       (g)\t   Flt (g)\t\r\n"
        "\r\n";
    ASSERT_GE(t.size(), fin.size());
    EXPECT_EQ(t.substr(t.size() - fin.size()), fin);
    EXPECT_NE(t.find("COMMENTAIRE :\r\n\r\n\r\n\r\nMESURES"), std::string::npos);
}

// The rows are written as "%10d\t%10.4f\t" and eight times "%10.3f\t" write
// them, whatever the values: halfway cases, values that round to a negative
// zero, numbers wider than the field, not-a-number and the infinities.
TEST_F(Fichiers, RowsAreWrittenAsTheirFormatsSay) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const double v[] = {0.0625,      -0.0625,     0.0005, -0.0004, -0.0,   2.5e-4, 1.0005, 999999.9995,
                        -1234567.25, 1e20,        -1e300, 5e-324,  0.1235, nan,    -nan,   inf,
                        -inf,        2147483647.5};
    const int n = int(sizeof v / sizeof v[0]);
    m->acq.count = n;
    for (int i = 0; i < n; ++i) {
        m->val[R6T_SLOT_TEMPS][i] = v[i];
        for (int k : {0, 1, 2, 5}) {
            // Raw column k takes v[(i + k) % n] and its Flt column the next value, so each value
            // passes through every column. With n = 18, row 17 puts v[17] in X raw and v[0] in X
            // Flt and in Y raw.
            m->val[k][i] = v[(i + k) % n];
            R6tAcqAffichageG[k][i] = v[(i + k + 1) % n];
        }
    }
    const std::string chemin = dossier.fichier("bords.txt");
    R6tAcqExporterTexte(chemin.c_str(), m.get());
    EXPECT_EQ(R6tErreur(), 0);

    // The expected rows come from the same formats through snprintf, so they hold whatever the C
    // library prints. That covers halfway cases such as 0.0625 (exact in binary, halfway between
    // 0.062 and 0.063), -0.0, NaN and the infinities.
    std::string attendu;
    const double *t = m->val[R6T_SLOT_TEMPS];
    for (int i = 0; i < n; ++i) {
        // 4096 bytes are enough for rows holding -1e300, which %10.3f prints with over 300 digits.
        char ligne[4096];
        std::snprintf(ligne, sizeof ligne,
                      "%10d\t%10.4f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t\r\n", i,
                      t[i] - t[0], m->val[R6T_SLOT_X][i], R6tAcqAffichageG[R6T_SLOT_X][i], m->val[R6T_SLOT_Y][i],
                      R6tAcqAffichageG[R6T_SLOT_Y][i], m->val[R6T_SLOT_Z][i], R6tAcqAffichageG[R6T_SLOT_Z][i],
                      m->val[R6T_SLOT_MODULE][i], R6tAcqAffichageG[R6T_SLOT_MODULE][i]);
        attendu += ligne;
    }
    // Compared from the last header cell on to the closing blank line.
    attendu = "   Flt (g)\t\r\n" + attendu + "\r\n";
    const std::string texteLu = texte(aides::lireFichier(chemin));
    ASSERT_GE(texteLu.size(), attendu.size());
    EXPECT_EQ(texteLu.substr(texteLu.size() - attendu.size()), attendu);
}

TEST_F(Fichiers, ExportHasOneRowPerMeasure) {
    m->acq.count = 65535;
    for (int i = 0; i < 65535; ++i)
        m->val[R6T_SLOT_TEMPS][i] = 5.0 + i * 0.01;
    const std::string chemin = dossier.fichier("grande.txt");
    R6tAcqExporterTexte(chemin.c_str(), m.get());
    const std::string t = texte(aides::lireFichier(chemin));
    // Counts CR LF pairs. The 14 lines are FICHIER, Date, Heure, a blank, the two titles, a blank,
    // COMMENTAIRE, three blanks after the empty comment, MESURES and the two header rows.
    size_t lignes = 0;
    for (size_t p = t.find("\r\n"); p != std::string::npos; p = t.find("\r\n", p + 2))
        ++lignes;
    // 14 lines before the rows (the comment is empty), the closing blank line.
    EXPECT_EQ(lignes, 14u + 65535u + 1u);
    // The last row is index 65534. Its time, 5.0 + 655.34 less the first time 5.0, prints as "
    // 655.3400" in ten columns.
    EXPECT_NE(t.find("\r\n     65534\t  655.3400\t"), std::string::npos);
    // Every line feed ends a CR LF.
    EXPECT_EQ(size_t(std::count(t.begin(), t.end(), '\n')), lignes);
}

// ---- title lines ------------------------------------------------------------------------

TEST_F(Fichiers, TitleLines) {
    // The program's global record. Its count and connected are put back at the end so later tests
    // see them at zero.
    R6tMesures &r = R6tMesuresG;
    r.acq.count = 201;
    r.acq.frequency = 100;
    // The times run from 3.0 to 5.0 in steps of 0.01, hence the expected "2.000 s".
    for (int i = 0; i < 201; ++i)
        r.val[R6T_SLOT_TEMPS][i] = 3.0 + i * 0.01;
    {
        // Day, month, year, then the time, of the moment the lines are built.
        JourDifferentDuMois zone;
        const Instant i = auMemeInstant([] { R6tAcqTitres(1); });
        char attendu[64];
        std::snprintf(attendu, sizeof attendu, "ACQUISITION du %02d/%02d/%04d à %02d:%02d:%02d", i.jour, i.mois,
                      i.annee, i.heures, i.minutes, i.secondes);
        EXPECT_STREQ(r.titre1, attendu);
    }
    EXPECT_STREQ(r.titre2, "Durée :  2.000 s, 201 mesures (période : 100 Hz).");

    struct Idle {
        char data;
        int count;
        unsigned char connected;
        const char *ligne2;
    };
    // The idle lines appear whenever data is 0 or the count is 0. The second line offers launching
    // only when the unit is connected.
    const Idle cas[] = {{0, 201, 1, "Lancer ou charger une acquisition enregistrée ..."},
                        {0, 201, 0, "Charger une acquisition enregistrée ..."},
                        {1, 0, 1, "Lancer ou charger une acquisition enregistrée ..."},
                        {1, 0, 0, "Charger une acquisition enregistrée ..."}};
    for (const Idle &c : cas) {
        r.acq.count = c.count;
        R6tG.connected = c.connected;
        R6tAcqTitres(c.data);
        EXPECT_STREQ(r.titre1, "ACQUISITION");
        EXPECT_STREQ(r.titre2, c.ligne2);
    }
    R6tG.connected = 0;
    r.acq.count = 0;
}

// ---- comment dialog ------------------------------------------------------------------------

class Commentaire : public Fichiers {
protected:
    void SetUp() override {
        Fichiers::SetUp();
        // A parent panel is created and shown so its dimmed attribute can be read while the dialog
        // is up.
        parent_ = NewPanel(0, "Acquisition", 60, 60, 420, 640);
        ASSERT_GT(parent_, 0);
        DisplayPanel(parent_);
    }
    void TearDown() override {
        DiscardPanel(parent_);
        Fichiers::TearDown();
    }
    struct Vu {
        std::string entete, texte;
        int mode = -1, dim = -1;
        int fond = -1;      // the colour filling the text box, as drawn
        int panneau = -1;   // the comment panel's colour
    };
    void lire(Vu *v) {
        const int parent = parent_;
        // The step is queued to run while the comment dialog is shown. It is queued around the
        // scripted typing, and the values it stores are those seen at that point.
        sonde().puis([v, parent] {
            const int p = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE);
            v->entete = aides::valeurTexte(p, COMMENTAIRE_ENTETE);
            v->texte = aides::valeurTexte(p, COMMENTAIRE_TEXTE);
            v->mode = aides::attribut(p, COMMENTAIRE_TEXTE, ATTR_CTRL_MODE);
            v->fond = fond(p, COMMENTAIRE_TEXTE);
            v->panneau = aides::attributPanneau(p, ATTR_BACKCOLOR);
            // Reads whether the parent is dimmed while the dialog is shown.
            GetPanelAttribute(parent, ATTR_DIMMED, &v->dim);
        });
    }
    // The colour most of the inside of a control is drawn in.
    static int fond(int p, int c) {
        const int w = aides::attribut(p, c, ATTR_WIDTH), h = aides::attribut(p, c, ATTR_HEIGHT);
        const std::vector<int> px =
            ScriptedUser::PrintedPixels(p, aides::attribut(p, c, ATTR_LEFT), aides::attribut(p, c, ATTR_TOP), w, h);
        // Returns -1 when a side is 8 pixels or less, or when the pixels drawn do not cover the
        // control exactly.
        if (w <= 8 || h <= 8 || px.size() != size_t(w) * size_t(h))
            return -1;
        std::map<int, int> vus;
        // A margin of 4 pixels is left out so the frame does not count. A control of 100 by 40
        // counts 92 × 32 = 2944 pixels.
        for (int y = 4; y < h - 4; ++y)
            for (int x = 4; x < w - 4; ++x)
                ++vus[px[size_t(y) * size_t(w) + size_t(x)]];
        // The most frequent colour wins. On a tie, max_element keeps the first, which is the
        // lowest colour in the map's order.
        return std::max_element(vus.begin(), vus.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
    }
    int parent_ = 0;
};

TEST_F(Commentaire, EditReplacesTheComment) {
    char com[R6T_COMMENTAIRE_SIZE] = "ancien";
    Vu v;
    lire(&v);
    // The typing and the click are queued before the call that shows the dialog. Mode 1 is
    // editing.
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_TEXTE, "Essai %d à 50 %\nligne 2");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    R6tAcqCommentaire(parent_, 1, com);
    // Pending() at 0 means every scripted action was used.
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(v.entete, "Saisir commentaire ci-dessous :");
    EXPECT_EQ(v.texte, "");      // never the stored comment
    EXPECT_EQ(v.mode, VAL_HOT);
    EXPECT_EQ(v.fond, 0xFFFFFF) << "the white of a field that takes input";
    EXPECT_EQ(v.dim, 1);
    EXPECT_STREQ(com, "Essai %d à 50 %\nligne 2");
    // After closing, the panel no longer exists and the parent is no longer dimmed.
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), 0);
    int dim = -1;
    GetPanelAttribute(parent_, ATTR_DIMMED, &dim);
    EXPECT_EQ(dim, 0);
}

TEST_F(Commentaire, EditKeepsAtMost1023Characters) {
    // Eight bytes past the field are filled with 'z' to catch any write beyond it.
    char com[R6T_COMMENTAIRE_SIZE + 8];
    std::memset(com, 'z', sizeof com);
    // 1100 characters are typed. The comment keeps the first 1023 and its terminator.
    const std::string long_ = std::string(1000, 'a') + std::string(100, 'b');
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_TEXTE, long_.c_str());
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    R6tAcqCommentaire(parent_, 1, com);
    EXPECT_EQ(std::string(com), long_.substr(0, 1023));
    EXPECT_EQ(com[R6T_COMMENTAIRE_SIZE], 'z') << "written beyond the field";
}

TEST_F(Commentaire, EditClosedEmptyLeavesAnEmptyComment) {
    char com[R6T_COMMENTAIRE_SIZE] = "ancien";
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    // With no parent and nothing typed, the stored comment is replaced by empty text, not kept.
    R6tAcqCommentaire(0, 1, com);
    EXPECT_STREQ(com, "");
}

// Shown as an indicator: the panel's colour in place of the white of a field
// that takes input, and typing into it changes nothing.
TEST_F(Commentaire, ViewShowsTheCommentReadOnly) {
    char com[R6T_COMMENTAIRE_SIZE] = "Mesure du pendule\nsans frottement";
    Vu v, apres;
    lire(&v);
    // Typing and a backspace into the indicator, read again afterwards, must change neither the
    // text nor its colour.
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_TEXTE, "ajout");
    ScriptedUser::Key(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, ScriptedUser::KEY_BACKSPACE);
    lire(&apres);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    R6tAcqCommentaire(parent_, 0, com);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(v.entete, "Commentaire :");
    EXPECT_EQ(v.texte, "Mesure du pendule\nsans frottement");
    EXPECT_EQ(v.mode, VAL_INDICATOR);
    EXPECT_EQ(v.fond, v.panneau) << "the colour of the comment panel";
    EXPECT_NE(v.fond, 0xFFFFFF);
    EXPECT_EQ(apres.texte, v.texte) << "typing changed the comment shown";
    EXPECT_EQ(apres.fond, v.fond);
    EXPECT_STREQ(com, "Mesure du pendule\nsans frottement");
}

TEST_F(Commentaire, ViewOfAnEmptyCommentDoesNothing) {
    char com[R6T_COMMENTAIRE_SIZE] = "";
    // In view mode an empty comment shows no panel and needs no scripted action. The parent stays
    // undimmed.
    R6tAcqCommentaire(parent_, 0, com);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), 0);
    int dim = -1;
    GetPanelAttribute(parent_, ATTR_DIMMED, &dim);
    EXPECT_EQ(dim, 0);
}

}  // namespace
