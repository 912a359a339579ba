/*
 * Packs the rows of a result into byte runs. Each add call appends a tag byte and the value's
 * bytes to m_row; endRow() copies the finished row into the current chunk and records where it
 * starts; value() and row() walk those bytes back out. Lengths and m_others indexes are written as
 * variable-length integers of seven bits per byte, while integers and reals are their raw 8 bytes.
 * A value of another type is stored in m_others, and the row holds only its index there.
 */
#include "data/RowStore.h"

#include <cstring>

namespace {

void putLength(std::string &b, quint64 v)
{
    // The lowest seven bits are written first, with the high bit set on every byte except the
    // last; for example, 300 is written as 0xAC 0x02.
    while (v >= 0x80) {
        b.push_back(char(v | 0x80));
        v >>= 7;
    }
    b.push_back(char(v));
}

quint64 getLength(const char *&p)
{
    quint64 v = 0;
    int shift = 0;
    for (;;) {
        // Bytes are read until one is below 0x80; 0xAC 0x02 gives 0x2C plus 2 shifted left by 7,
        // which is 44 + 256 = 300.
        const auto c = quint8(*p++);
        v |= quint64(c & 0x7f) << shift;
        if (c < 0x80)
            return v;
        shift += 7;
    }
}

template <typename T> void putRaw(std::string &b, T v)
{
    char bytes[sizeof(T)];
    // The bytes are copied because a value inside a chunk can sit at any address, aligned or not.
    std::memcpy(bytes, &v, sizeof(T));
    b.append(bytes, sizeof(T));
}

template <typename T> T getRaw(const char *&p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return v;
}

} // namespace

void RowStore::clear()
{
    m_chunks.clear();
    m_rowStart.clear();
    m_row.clear();
    m_others.clear();
}

void RowStore::addInt(qint64 v)
{
    m_row.push_back(char(Int));
    putRaw(m_row, v);
}

void RowStore::addReal(double v)
{
    m_row.push_back(char(Real));
    putRaw(m_row, v);
}

void RowStore::addText(const char *utf8, qsizetype len)
{
    m_row.push_back(char(Text));
    putLength(m_row, quint64(len));
    m_row.append(utf8, size_t(len));
}

void RowStore::addVariant(const QVariant &v)
{
    if (v.isNull()) {
        addNull();
        return;
    }
    m_row.push_back(char(Other));
    putLength(m_row, quint64(m_others.size()));
    m_others.append(v);
}

void RowStore::endRow()
{
    // A new chunk starts when the row would go past the capacity reserved for the current one, so
    // appending never reallocates a chunk and row offsets stay put. A row larger than kChunk gets
    // a chunk reserved to its own size.
    if (m_chunks.empty() || m_chunks.back().size() + m_row.size() > m_chunks.back().capacity()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(kChunk, m_row.size()));
    }
    std::string &chunk = m_chunks.back();
    // The chunk index goes in the high 32 bits and the offset in the low 32; chunk 2 at offset 100
    // is stored as (2 << 32) | 100.
    m_rowStart.push_back((qint64(m_chunks.size() - 1) << 32) | qint64(chunk.size()));
    chunk.append(m_row);
    m_row.clear();
}

const char *RowStore::rowData(int row) const
{
    const qint64 at = m_rowStart[size_t(row)];
    return m_chunks[size_t(at >> 32)].data() + (at & 0xffffffff);
}

void RowStore::skip(const char *&p)
{
    // A Null tag, or an unknown one, advances only past the tag byte.
    switch (Tag(*p++)) {
    case Int:
    case Real:
        p += 8;
        break;
    case Text:
        // The length varint is read, which moves p past it, and then the text bytes are skipped.
        p += getLength(p);
        break;
    case Other:
        // An Other value holds only its index into m_others.
        getLength(p);
        break;
    default:
        break;
    }
}

QVariant RowStore::read(const char *&p) const
{
    switch (Tag(*p++)) {
    case Int:
        return QVariant(getRaw<qint64>(p));
    case Real:
        return QVariant(getRaw<double>(p));
    case Text: {
        const auto len = qsizetype(getLength(p));
        const char *text = p;
        p += len;
        return QVariant(QString::fromUtf8(text, len));
    }
    case Other:
        return m_others.at(qsizetype(getLength(p)));
    default:
        return {};
    }
}

QVariant RowStore::value(int row, int col) const
{
    const char *p = rowData(row);
    // Reaching a column means walking past every earlier value, so the cost grows with col.
    for (int i = 0; i < col; ++i)
        skip(p);
    return read(p);
}

QVector<QVariant> RowStore::row(int row, int columns) const
{
    QVector<QVariant> out;
    out.reserve(columns);
    const char *p = rowData(row);
    for (int i = 0; i < columns; ++i)
        out.append(read(p));
    return out;
}
