// PdfPageView: the viewer's pages in one continuous vertical scroll.
#pragma once

#include <QAbstractScrollArea>

class PdfEngine;

class PdfPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PdfPageView(PdfEngine* engine, QWidget* parent = nullptr);

private:
    PdfEngine* m_engine; // owned by the viewer
};
