// The file-selection popup, driven by the scripted user typing into its
// name field.
#include "ui_test_support.h"

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace uitest;

namespace {

// Before each test there is a new folder from mkdtemp and a panel loaded and displayed. TearDown
// removes old.r6tcq and then the folder, which rmdir removes only once it is empty.
class FilePopup : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // mkdtemp rewrites the six X in place, so the template must be a writable array.
        char tmpl[] = "/tmp/r6t-ui-file-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        panel = load(0, 1);
        ASSERT_GT(panel, 0);
        ASSERT_EQ(DisplayPanel(panel), 0);
    }
    void TearDown() override {
        std::remove((dir + "/old.r6tcq").c_str());
        rmdir(dir.c_str());
        UiTest::TearDown();
    }
    // The buffer size is passed last, so tests can make the buffer smaller than the path.
    int save(const char *defaultDir, char *path, size_t size) {
        return FileSelectPopup(defaultDir, "*.r6tcq", "*.r6tcq", "SAUVER LES MESURES COURANTES", VAL_SAVE_BUTTON,
                               0, 1, 1, 1, path, size);
    }
    std::string dir;
    int panel = 0;
};

struct Choix {
    const char *name;
    const char *typed;      // relative names are taken in the temporary folder
    int button;
    int result;
    const char *path;       // expected, after the folder
};

TEST_F(FilePopup, TypedPathsGiveTheChosenFile) {
    {
        FILE *f = std::fopen((dir + "/old.r6tcq").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    const Choix cas[] = {
        {"new file, extension added", "/essai", VAL_SAVE_BUTTON, VAL_NEW_FILE_SELECTED, "/essai.r6tcq"},
        {"new file with the extension", "/essai.r6tcq", VAL_SAVE_BUTTON, VAL_NEW_FILE_SELECTED, "/essai.r6tcq"},
        {"other extension", "/essai.txt", VAL_SAVE_BUTTON, VAL_NEW_FILE_SELECTED, "/essai.txt.r6tcq"},
        {"existing file, no question", "/old.r6tcq", VAL_SAVE_BUTTON, VAL_EXISTING_FILE_SELECTED, "/old.r6tcq"},
        {"existing file loaded", "/old.r6tcq", VAL_LOAD_BUTTON, VAL_EXISTING_FILE_SELECTED, "/old.r6tcq"},
        {"name in the default folder", "old", VAL_LOAD_BUTTON, VAL_EXISTING_FILE_SELECTED, "/old.r6tcq"},
    };
    for (const Choix &c : cas) {
        // Names starting with '/' get the folder put in front; "old" stays relative and is found
        // in the default folder dir.
        const std::string typed = c.typed[0] == '/' ? dir + c.typed : c.typed;
        ScriptedUser::ChooseFile(typed.c_str());
        // The count taken before the call lets the check after it show that no message popup, such
        // as an overwrite question, appeared.
        const int popups = ScriptedUser::MessagePopupCount();
        char path[260] = "junk";
        // The ninth argument is 1 for saves and 0 for loads, where save always passes 1.
        const int r = FileSelectPopup(dir.c_str(), "*.r6tcq", "*.r6tcq",
                                      c.button == VAL_SAVE_BUTTON ? "SAUVER LES MESURES COURANTES"
                                                                  : "CHARGER DES MESURES",
                                      c.button, 0, 1, 1, c.button == VAL_SAVE_BUTTON, path);
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(std::string(path), dir + c.path) << c.name;
        // Pending 0 shows that the popup used up the scripted choice.
        EXPECT_EQ(ScriptedUser::Pending(), 0) << c.name;
        EXPECT_EQ(ScriptedUser::MessagePopupCount(), popups) << c.name;
    }
    // Choosing makes no file.
    struct stat st;
    // The stat fails because essai.r6tcq was chosen three times but never created.
    EXPECT_NE(stat((dir + "/essai.r6tcq").c_str(), &st), 0);
}

TEST_F(FilePopup, EmptyDefaultFolderIsTheCurrentOne) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ScriptedUser::ChooseFile("mesures");
    char path[260];
    // With an empty default folder, the typed relative name is taken in the current directory, and
    // the extension is added.
    EXPECT_EQ(save("", path, sizeof path), VAL_NEW_FILE_SELECTED);
    EXPECT_EQ(std::string(path), std::string(cwd) + "/mesures.r6tcq");
}

TEST_F(FilePopup, CancelGivesZeroAndAnEmptyPath) {
    // An empty name acts as a cancel, and the path must be cleared from "junk".
    ScriptedUser::ChooseFile("");
    char path[260] = "junk";
    EXPECT_EQ(save(dir.c_str(), path, sizeof path), VAL_NO_FILE_SELECTED);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(ScriptedUser::Pending(), 0);
}

TEST_F(FilePopup, PathLongerThanTheBufferIsRefusedNotCut) {
    // 20 + 1 bytes hold "<dir>/a.r6tcq" only for a short folder: take a
    // buffer one byte too small for the path typed.
    const std::string name = std::string(40, 'n');
    const std::string full = dir + "/" + name + ".r6tcq";
    // The 40-character name is too long, so its message popup is answered, and then "court" is
    // chosen.
    ScriptedUser::ChooseFile((dir + "/" + name).c_str());
    ScriptedUser::AnswerMessagePopup();
    ScriptedUser::ChooseFile((dir + "/court").c_str());
    char path[260];
    // This size holds every character of full but not its terminating zero, so full must be
    // refused rather than cut.
    const size_t size = full.size();   // no room for the zero
    // "/court.r6tcq" is 12 characters plus the zero, so it fits only while dir.size() + 13 stays
    // under size.
    ASSERT_LT(dir.size() + 13, size);
    EXPECT_EQ(save(dir.c_str(), path, size), VAL_NEW_FILE_SELECTED);
    EXPECT_EQ(std::string(path), dir + "/court.r6tcq");
    EXPECT_NE(ScriptedUser::LastMessagePopupText().find("trop long"), std::string::npos);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
}

TEST_F(FilePopup, BadArgumentsAreRefused) {
    // A null buffer or a size of 0 is refused with UIE_BadValue.
    EXPECT_EQ(FileSelectPopup("", "*.r6tcq", "*.r6tcq", "T", VAL_SAVE_BUTTON, 0, 1, 1, 1, nullptr, 260),
              UIE_BadValue);
    char path[4];
    EXPECT_EQ(FileSelectPopup("", "*.r6tcq", "*.r6tcq", "T", VAL_SAVE_BUTTON, 0, 1, 1, 1, path, 0), UIE_BadValue);
}

}  // namespace
