#pragma once

#include <QVariant>
#include <QVector>

#include <string>
#include <vector>

// The rows of a query result, packed: each row is one run of bytes, a tag per value followed
// by the value (an integer or a real as 8 bytes, a text as its length and its UTF-8 bytes).
// Rows sit in large chunks that are never copied as the result grows. A report of half a
// million rows then costs little more than reading it from the store, takes a fraction of
// the memory of one QVariant per value, and a text becomes a QString only when shown.
class RowStore
{
public:
    void clear();
    int rowCount() const { return int(m_rowStart.size()); }

    // building a row: values in field order, then endRow()
    void addNull() { m_row.push_back(char(Null)); }
    void addInt(qint64 v);
    void addReal(double v);
    void addText(const char *utf8, qsizetype len);
    void addVariant(const QVariant &v); // a value of another driver, kept as it is
    void endRow();

    QVariant value(int row, int col) const;
    QVector<QVariant> row(int row, int columns) const;

private:
    enum Tag : char { Null, Int, Real, Text, Other };
    static constexpr size_t kChunk = 256 * 1024;

    const char *rowData(int row) const;
    QVariant read(const char *&p) const; // the value at p; p moves past it
    static void skip(const char *&p);

    std::vector<std::string> m_chunks; // each reserved once, so never reallocated
    std::vector<qint64> m_rowStart;    // chunk << 32 | position
    std::string m_row;                 // the row being built
    QVector<QVariant> m_others;
};
