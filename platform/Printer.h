#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// The paper of a print job. Every position is in millimetres from the paper's top-left corner;
// the margins say where the printer may print, for layouts that keep inside them.
struct PrintPage
{
    QSizeF paperMm{210, 297}; // A4; an empty size keeps the printer's own paper (a receipt roll)
    bool landscape = false;
    QMarginsF marginsMm;
    QString docName;
};

struct PrintFont
{
    QString family = QStringLiteral("굴림");
    double pointSize = 10;
    // when > 0, the size is chosen so that the whole character cell is this high (the
    // receipt printer's fonts are given that way) and `pointSize` is ignored
    double cellHeightMm = 0;
    bool bold = false;
};

// A print job in millimetres: the receipt, labels, the cash book and reports draw through it,
// on paper, in a print preview or into a PDF.
class Printer
{
public:
    virtual ~Printer() = default;

    virtual bool begin(const PrintPage &page) = 0;
    virtual bool newPage() = 0;
    virtual bool end() = 0;

    virtual void setFont(const PrintFont &font) = 0;
    // the size of a line of text in the current font, in millimetres
    virtual QSizeF textSize(const QString &text) = 0;
    // One line of text in the current font, aligned inside `boxMm`. What does not fit the
    // box's width is cut off at a character boundary, so a text never runs into its
    // neighbour.
    virtual void text(const QRectF &boxMm, const QString &text,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) = 0;
    virtual void line(const QPointF &fromMm, const QPointF &toMm, double widthMm = 0.2) = 0;
    virtual void rect(const QRectF &boxMm, double widthMm = 0.2) = 0;

    // why the last begin() or end() failed
    virtual QString lastError() const = 0;
};

// The longest start of `text` (whole characters) whose width `widthOf` gives as at most
// `widthMm`.
QString CutToWidth(const QString &text, double widthMm,
                   const std::function<double(const QString &)> &widthOf);

// Draws on a QPrinter: the system's default printer, a PDF file, or the printer a print
// preview hands out.
class PaperPrinter : public Printer
{
public:
    // prints on `printer`, which the caller owns (a print preview's); begin() sets its paper
    explicit PaperPrinter(QPrinter *printer);
    // prints into `pdfFile`, or on the default printer when it is empty
    explicit PaperPrinter(const QString &pdfFile = {});
    ~PaperPrinter() override;

    bool begin(const PrintPage &page) override;
    bool newPage() override;
    bool end() override;
    void setFont(const PrintFont &font) override;
    QSizeF textSize(const QString &text) override;
    void text(const QRectF &boxMm, const QString &text, Qt::Alignment align) override;
    void line(const QPointF &fromMm, const QPointF &toMm, double widthMm) override;
    void rect(const QRectF &boxMm, double widthMm) override;
    QString lastError() const override { return m_error; }

    QPrinter *printer() const { return m_printer; }

private:
    double px(double mm) const;
    QRectF px(const QRectF &mm) const;

    std::unique_ptr<QPrinter> m_owned;
    QPrinter *m_printer = nullptr;
    std::unique_ptr<QPainter> m_painter;
    QString m_error;
};

// Draws nothing and records every call, with text widths of a fixed 2 mm a character (tests).
class RecordingPrinter : public Printer
{
public:
    struct Op
    {
        enum class Kind { Begin, NewPage, End, Font, Text, Line, Rect };
        Kind kind;
        QRectF box;   // text and rectangles; a line from its top-left to its bottom-right
        QString text; // the text as drawn (cut to its box)
        PrintFont font;
        Qt::Alignment align;
    };

    bool begin(const PrintPage &page) override;
    bool newPage() override;
    bool end() override;
    void setFont(const PrintFont &font) override;
    QSizeF textSize(const QString &text) override;
    void text(const QRectF &boxMm, const QString &text, Qt::Alignment align) override;
    void line(const QPointF &fromMm, const QPointF &toMm, double widthMm) override;
    void rect(const QRectF &boxMm, double widthMm) override;
    QString lastError() const override { return {}; }

    // the texts drawn, in order
    QStringList texts() const;

    PrintPage page;
    int pages = 0;
    QList<Op> ops;

private:
    PrintFont m_font;
};
