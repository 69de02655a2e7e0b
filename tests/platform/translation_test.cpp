// Qt's own dialogs (the file popup, the print dialog, the colour picker) speak
// French whatever the desktop's language. The start-up takes the language
// once per process: each case runs this test again as a child process under
// that language, and the child opens the real dialogs and reads their texts.
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace uitest;

namespace {

constexpr const char *kChild = "R6T_DIALOG_LANGUAGE_CHILD";

// Texts of each Qt dialog as it shows: title, labels, buttons, group titles.
class DialogTexts : public QObject {
public:
    DialogTexts() { qApp->installEventFilter(this); }
    ~DialogTexts() override { qApp->removeEventFilter(this); }
    std::map<std::string, QStringList> seen;   // by dialog: "file", "print", "colour"

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() != QEvent::Show)
            return false;
        const char *kind = qobject_cast<QFileDialog *>(o)    ? "file"
                           : qobject_cast<QPrintDialog *>(o) ? "print"
                           : qobject_cast<QColorDialog *>(o) ? "colour"
                                                             : nullptr;
        if (!kind)
            return false;
        auto *dialog = static_cast<QWidget *>(o);
        QStringList &texts = seen[kind];
        texts << dialog->windowTitle();
        for (QLabel *l : dialog->findChildren<QLabel *>())
            texts << l->text();
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            texts << b->text();
        for (QGroupBox *g : dialog->findChildren<QGroupBox *>())
            texts << g->title();
        return false;
    }
};

struct Language {
    const char *name;
    const char *env;   // for env(1): variables removed and set
};
void PrintTo(const Language &l, std::ostream *os) { *os << l.name; }

class DialogLanguage : public UiTest, public ::testing::WithParamInterface<Language> {};

// Captions looked up in Qt's French catalogue.
struct Caption {
    const char *dialog, *context, *english;
};
const Caption kCaptions[] = {
    {"file", "QFileDialog", "Look in:"},
    {"file", "QFileDialog", "File &name:"},
    {"file", "QFileDialog", "Files of type:"},
    {"print", "QPrintDialog", "Print"},
    {"print", "QPrintWidget", "Printer"},
    {"print", "QPlatformTheme", "Cancel"},
    {"colour", "QColorDialog", "&Basic colors"},
    {"colour", "QColorDialog", "Hu&e:"},
    {"colour", "QPlatformTheme", "Cancel"},
};

// Runs this test alone in a child process under the language's environment;
// its output, and whether it passed.
bool runChild(const Language &lang, std::string *out) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return false;
    self[n] = '\0';
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string cmd = std::string("env ") + lang.env + " " + kChild + "=1 '" + self +
                            "' --gtest_filter='" + t->test_suite_name() + "." + t->name() + "' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
        out->append(buf, got);
    const int status = pclose(p);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && out->find("[  PASSED  ] 1 test") != std::string::npos;
}

TEST_P(DialogLanguage, QtDialogsAreInFrench) {
    if (!std::getenv(kChild)) {
        std::string out;
        EXPECT_TRUE(runChild(GetParam(), &out)) << out;
        return;
    }
    // The child: the desktop's language is not French.
    ASSERT_NE(QLocale::system().language(), QLocale::French) << QLocale::system().name().toStdString();
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral("qtbase_fr"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        << "Qt's French catalogue is missing (qttranslations5-l10n)";
    DialogTexts texts;

    ScriptedUser::ChooseFile("");
    char path[260];
    EXPECT_EQ(FileSelectPopup("/tmp", "*.r6tcq", "*.r6tcq", "CHARGER DES MESURES", VAL_LOAD_BUTTON, 0, 1, 1, 0, path),
              VAL_NO_FILE_SELECTED);

    const int p = load(0, 1);
    ASSERT_GT(p, 0);
    ASSERT_EQ(DisplayPanel(p), 0);
    ScriptedUser::ChooseFile("");
    EXPECT_EQ(PrintPanel(p, "", 1, 1, 1), UIE_Cancelled);

    ScriptedUser::ChooseColour(kFile, 1, 12, 0x203040);
    EXPECT_EQ(pollCommit().control, 12);
    EXPECT_EQ(ScriptedUser::Pending(), 0);

    for (const Caption &c : kCaptions) {
        const QString fr = french.translate(c.context, c.english);
        ASSERT_FALSE(fr.isEmpty()) << c.english << ": not in the catalogue";
        const QStringList &seen = texts.seen[c.dialog];
        EXPECT_TRUE(seen.contains(fr)) << c.dialog << " dialog: \"" << fr.toStdString() << "\" not among \""
                                       << seen.join(QStringLiteral("\", \"")).toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, DialogLanguage,
    ::testing::Values(Language{"LangC", "-u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C"},
                      Language{"English", "LANGUAGE=en_US LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8"}),
    [](const ::testing::TestParamInfo<Language> &i) { return std::string(i.param.name); });

}  // namespace
