#include "toolkit/pdfviewer/PdfPageView.h"

#include "toolkit/pdfviewer/PdfEngine.h"

PdfPageView::PdfPageView(PdfEngine* engine, QWidget* parent) : QAbstractScrollArea(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("PageView"));
}
