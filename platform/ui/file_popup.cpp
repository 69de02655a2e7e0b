// The file-selection popup: Qt's own file dialog (not the desktop's), a
// top-level window with the caller's title whose file-name field has the
// focus, so that a path typed there and Return choose it.
#include "platform/ui/ui.h"
#include "platform/ui/ui_core.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <cstring>

namespace r6tui {
namespace {

// "*.r6tcq" gives ".r6tcq"; a spec without a plain extension gives "".
QString extensionOf(const QString &spec) {
    const QString name = QFileInfo(spec).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString ext = name.mid(dot);
    if (ext.size() < 2 || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
        return QString();
    return ext;
}

// "*.r6tcq;*.txt" as the dialog's filters, all files last unless restricted.
QStringList filtersOf(const QString &typeList, const QString &spec, bool restrict, const QString &ext) {
    QStringList patterns;
    for (const QString &p : typeList.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << p.trimmed();
    if (patterns.isEmpty() && spec.contains(QLatin1Char('*')))
        patterns << QFileInfo(spec).fileName();
    QStringList filters;
    if (restrict && !ext.isEmpty()) {
        filters << QLatin1Char('*') + ext;
        return filters;
    }
    for (const QString &p : patterns)
        filters << p;
    filters << QStringLiteral("*");
    filters.removeDuplicates();
    return filters;
}

QString acceptLabel(int buttonLabel) {
    switch (buttonLabel) {
    case VAL_SAVE_BUTTON: return fromLatin1("Enregistrer");
    case VAL_LOAD_BUTTON: return fromLatin1("Charger");
    case VAL_SELECT_BUTTON: return fromLatin1("Sélectionner");
    default: return fromLatin1("OK");
    }
}

}  // namespace
}  // namespace r6tui

using namespace r6tui;

int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonLabel, int restrictDirectory, int restrictExtension,
                    int allowCancel, int allowMakeDirectory, char *pathName, size_t pathSize) {
    if (!initialized())
        return UIE_NotInitialized;
    if (!pathName || pathSize == 0)
        return UIE_BadValue;
    pathName[0] = '\0';

    // An empty default directory is the current directory.
    const QString dirArg = defaultDirectory && *defaultDirectory ? QFile::decodeName(defaultDirectory) : QString();
    const QString startDir = QDir(dirArg.isEmpty() ? QDir::currentPath() : dirArg).absolutePath();
    const QString spec = QFile::decodeName(defaultFileSpec ? defaultFileSpec : "");
    const QString ext = extensionOf(spec);
    const bool saving = buttonLabel == VAL_SAVE_BUTTON;

    QFileDialog dialog(ownerWindow(), fromLatin1(title ? title : ""), startDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The caller replaces an existing file on save: no second question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, !allowMakeDirectory);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(buttonLabel == VAL_LOAD_BUTTON ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, acceptLabel(buttonLabel));
    dialog.setLabelText(QFileDialog::Reject, fromLatin1("Annuler"));
    dialog.setNameFilters(filtersOf(QFile::decodeName(fileTypeList ? fileTypeList : ""), spec,
                                    restrictExtension != 0, ext));
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext.mid(1));
    // A spec that names a file (no wildcard) is proposed as the name.
    if (!spec.isEmpty() && !spec.contains(QLatin1Char('*')) && !spec.contains(QLatin1Char('?')))
        dialog.selectFile(spec);
    if (restrictDirectory) {
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, startDir](const QString &d) {
            if (QDir(d).absolutePath() != startDir)
                dialog.setDirectory(startDir);
        });
    }
    QLineEdit *nameField = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));

    for (;;) {
        // The name field takes the keys as soon as the dialog shows.
        QTimer::singleShot(0, &dialog, [&dialog, nameField] {
            dialog.activateWindow();
            if (nameField)
                nameField->setFocus(Qt::OtherFocusReason);
        });
        scripted::fileDialogOpening(&dialog, nameField);
        if (dialog.exec() != QDialog::Accepted) {
            if (allowCancel)
                return VAL_NO_FILE_SELECTED;
            continue;   // no way out but a file
        }
        QString path = dialog.selectedFiles().value(0);
        if (path.isEmpty())
            continue;
        if (restrictExtension && !ext.isEmpty() && !path.endsWith(ext))
            path += ext;
        if (restrictDirectory && QFileInfo(path).absolutePath() != startDir) {
            MessagePopup(title ? title : "", "Choisissez un fichier de ce dossier.");
            continue;
        }
        const QByteArray bytes = QFile::encodeName(path);
        // A path that the caller's buffer cannot hold whole is refused, not cut.
        if (size_t(bytes.size()) + 1 > pathSize || bytes.contains('\0')) {
            MessagePopup(title ? title : "", "Chemin trop long : choisissez un nom plus court.");
            continue;
        }
        std::memcpy(pathName, bytes.constData(), size_t(bytes.size()) + 1);
        return QFileInfo::exists(path) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    }
}

int PathToText(const char *path, char *text, size_t size) {
    return copyOut(QFile::decodeName(path ? path : ""), text, size);
}
