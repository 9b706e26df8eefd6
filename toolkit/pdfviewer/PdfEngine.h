// PdfEngine: the viewer's document side, without widgets.
#pragma once

#include <QObject>
#include <QString>

class QPdfDocument;

class PdfEngine : public QObject
{
    Q_OBJECT

public:
    explicit PdfEngine(QObject* parent = nullptr);
    ~PdfEngine() override;

    // Replaces the document; throws std::runtime_error with the viewer's message on failure.
    void load(const QString& fileName);
    void close();
    bool isLoaded() const;
    QString fileName() const { return m_fileName; }
    int pageCount() const;

private:
    QPdfDocument* m_document; // owned as child
    QString m_fileName;
};
