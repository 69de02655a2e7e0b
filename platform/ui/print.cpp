// Printing of panels, to a printer or a PDF file.
#include "platform/ui/ui_core.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace r6tui {
namespace {

// Draws the panel fitted to the page of the printer or PDF file.
int renderToPrinter(Panel *p, QPagedPaintDevice &printer) {
    QWidget *w = p->client();
    QPainter painter;
    if (!painter.begin(&printer))
        return UIE_PrintFailed;
    const QRect page = painter.viewport();
    const double scale = std::min(page.width() / double(std::max(1, w->width())),
                                  page.height() / double(std::max(1, w->height())));
    painter.scale(scale, scale);
    paintPanel(painter, p);
    return painter.end() ? UIE_NoError : UIE_PrintFailed;
}

int printToPdf(Panel *p, const QString &path, const QPageLayout &layout) {
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageLayout(layout);
    pdf.setTitle(p->client()->windowTitle());
    pdf.setCreator(QStringLiteral("R6t"));
    return renderToPrinter(p, pdf);
}

}  // namespace
}  // namespace r6tui

using namespace r6tui;

int SetPrintAttributeEx(int attribute, int value) {
    if (!initialized())
        return UIE_NotInitialized;
    switch (attribute) {
    case ATTR_PRINT_1301:
    case ATTR_PRINT_1302:
    case ATTR_PRINT_1308:
        state().printAttributes[attribute] = value;
        return UIE_NoError;
    default:
        return UIE_BadAttribute;
    }
}

int PrintPanel(int panel, const char *fileName, int scaling, int region, int printDialog) {
    (void)scaling;   // the panel is always fitted to the page
    (void)region;    // the whole panel is printed
    if (!initialized())
        return UIE_NotInitialized;
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_BadHandle;
    const QSize size = p->client()->size();
    const QPageLayout::Orientation orientation =
        size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (fileName && *fileName) {
        // A PDF file: no printer system is asked.
        return printToPdf(p, QFile::decodeName(fileName),
                          QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    printer.setDocName(p->client()->windowTitle());
    const bool havePrinter = !QPrinterInfo::availablePrinterNames().isEmpty();
    if (printDialog) {
        if (!havePrinter)
            printer.setOutputFormat(QPrinter::PdfFormat);
        QString scriptedPath;
        const bool scriptedChoice = scripted::takeFileChoice(&scriptedPath);
        if (scriptedChoice && !scriptedPath.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(scriptedPath);
        }
        QPrintDialog dialog(&printer, ownerWindow());
        dialog.setWindowModality(Qt::ApplicationModal);
        if (scriptedChoice)
            scripted::answerDialog(&dialog, !scriptedPath.isEmpty());
        if (dialog.exec() != QDialog::Accepted)
            return UIE_Cancelled;
        // A PDF file chosen in the dialog is written as the named-file path
        // writes it: a printer device would make the page one large image.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            return printToPdf(p, printer.outputFileName(), printer.pageLayout());
        return renderToPrinter(p, printer);
    }
    if (!havePrinter)
        return UIE_NoPrinter;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        printer.setPrinterName(info.printerName());
    return renderToPrinter(p, printer);
}
