#include "reports/ExportXls.h"

#include <QSaveFile>
#include <QtEndian>

#include <cstring>

// The workbook is written in two layers: the BIFF8 record stream of the workbook (globals,
// then one worksheet), and the compound document that holds it as its "Workbook" stream.

namespace {

constexpr int maxRecordData = 8224;
constexpr int maxRows = 65536;
constexpr int maxColumns = 256;

// record types
constexpr quint16 rBOF = 0x0809, rEOF = 0x000A, rCODEPAGE = 0x0042, rWINDOW1 = 0x003D,
                  rFONT = 0x0031, rXF = 0x00E0, rSTYLE = 0x0293, rBOUNDSHEET = 0x0085,
                  rSST = 0x00FC, rEXTSST = 0x00FF, rCONTINUE = 0x003C, rDIMENSIONS = 0x0200,
                  rWINDOW2 = 0x023E, rLABELSST = 0x00FD, rNUMBER = 0x0203, rCOLINFO = 0x007D,
                  rDATEMODE = 0x0022, rPRECISION = 0x000E, rBOOKBOOL = 0x00DA, rCOUNTRY = 0x008C,
                  rINTERFACEHDR = 0x00E1, rINTERFACEEND = 0x00E2, rMMS = 0x00C1, rDSF = 0x0161,
                  rTABID = 0x013D, rFNGROUPCOUNT = 0x009C, rWINDOWPROTECT = 0x0019,
                  rPROTECT = 0x0012, rPASSWORD = 0x0013, rPROT4REV = 0x01AF, rPROT4REVPASS = 0x01BC,
                  rBACKUP = 0x0040, rHIDEOBJ = 0x008D, rUSESELFS = 0x0160, rCALCMODE = 0x000D,
                  rCALCCOUNT = 0x000C, rREFMODE = 0x000F, rITERATION = 0x0011, rDELTA = 0x0010,
                  rSAVERECALC = 0x005F, rPRINTHEADERS = 0x002A, rPRINTGRIDLINES = 0x002B,
                  rGRIDSET = 0x0082, rGUTS = 0x0080, rDEFAULTROWHEIGHT = 0x0225, rWSBOOL = 0x0081,
                  rDEFCOLWIDTH = 0x0055;

// cell formats written after the 16 default ones
constexpr quint16 xfText = 15, xfHeader = 16, xfNumber = 17;

class Bytes
{
public:
    QByteArray data;

    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
    }
    void utf16(const QString &s)
    {
        for (const QChar c : s)
            u16(c.unicode());
    }
    int size() const { return int(data.size()); }
};

// A record stream; records longer than the limit go on in CONTINUE records.
class RecordStream
{
public:
    QByteArray data;

    void record(quint16 type, const QByteArray &body = {})
    {
        int offset = 0;
        quint16 t = type;
        do {
            const int n = qMin(maxRecordData, int(body.size()) - offset);
            Bytes h;
            h.u16(t);
            h.u16(quint16(n));
            data += h.data;
            data += body.mid(offset, n);
            offset += n;
            t = rCONTINUE;
        } while (offset < body.size());
    }
    void record(quint16 type, const Bytes &body) { record(type, body.data); }
    int pos() const { return int(data.size()); }
};

// The shared string table: strings in UTF-16, split over CONTINUE records where a record
// fills up (a split string repeats its option byte at the start of the next record).
class SharedStrings
{
public:
    int add(const QString &s)
    {
        ++m_total;
        auto it = m_index.constFind(s);
        if (it != m_index.cend())
            return *it;
        const int i = int(m_strings.size());
        m_strings.append(s);
        m_index.insert(s, i);
        return i;
    }

    // Appends SST and its CONTINUE records, then EXTSST, to the stream.
    void write(RecordStream &out) const
    {
        const int count = int(m_strings.size());
        const int perBucket = qMax(8, (count + 127) / 128);
        struct BucketStart
        {
            quint32 streamPos;
            quint16 recordOffset;
        };
        QList<BucketStart> buckets;

        QList<QByteArray> records;
        Bytes cur;
        cur.u32(quint32(m_total));
        cur.u32(quint32(count));
        int recordStart = out.pos(); // stream position of the current record's header
        auto flush = [&] {
            records.append(cur.data);
            recordStart += 4 + cur.size();
            cur.data.clear();
        };
        for (int i = 0; i < count; ++i) {
            const QString &s = m_strings.at(i);
            // the length and the option byte, with at least one character, stay together
            if (maxRecordData - cur.size() < 3 + (s.isEmpty() ? 0 : 2))
                flush();
            if (i % perBucket == 0)
                buckets.append({quint32(recordStart + 4 + cur.size()), quint16(4 + cur.size())});
            cur.u16(quint16(s.size()));
            cur.u8(0x01);
            int done = 0;
            while (done < s.size()) {
                int room = (maxRecordData - cur.size()) / 2;
                if (room <= 0) {
                    flush();
                    cur.u8(0x01);
                    room = (maxRecordData - 1) / 2;
                }
                const int n = qMin(room, int(s.size()) - done);
                cur.utf16(s.mid(done, n));
                done += n;
            }
        }
        records.append(cur.data);
        for (int i = 0; i < records.size(); ++i) {
            Bytes h;
            h.u16(i == 0 ? rSST : rCONTINUE);
            h.u16(quint16(records.at(i).size()));
            out.data += h.data;
            out.data += records.at(i);
        }
        Bytes ext;
        ext.u16(quint16(perBucket));
        for (const BucketStart &b : buckets) {
            ext.u32(b.streamPos);
            ext.u16(b.recordOffset);
            ext.u16(0);
        }
        out.record(rEXTSST, ext);
    }

private:
    QList<QString> m_strings;
    QHash<QString, int> m_index;
    int m_total = 0;
};

Bytes shortUnicode(const QString &s) // 8-bit length, option byte, UTF-16 characters
{
    Bytes b;
    b.u8(quint8(s.size()));
    b.u8(0x01);
    b.utf16(s);
    return b;
}

Bytes font(quint16 weight)
{
    Bytes b;
    b.u16(200);    // 10 points in twentieths
    b.u16(0);      // no italic, strike-out ...
    b.u16(0x7FFF); // automatic colour
    b.u16(weight);
    b.u16(0);  // no super- or subscript
    b.u8(0);   // no underline
    b.u8(0);   // family
    b.u8(129); // Hangul character set
    b.u8(0);
    b.data += shortUnicode(QStringLiteral("굴림")).data;
    return b;
}

// ifnt, ifmt, style or cell, horizontal alignment (0 general, 1 left, 2 centre, 3 right)
Bytes xf(quint16 fontIndex, quint16 formatIndex, bool style, quint8 align, quint8 used)
{
    Bytes b;
    b.u16(fontIndex);
    b.u16(formatIndex);
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style has parent 0xFFF, a cell the Normal style
    b.u8(quint8(align | 0x20));     // vertical alignment bottom
    b.u8(0);                        // no rotation
    b.u8(0);                        // no indent, left-to-right by context
    b.u8(used);
    b.u32(0); // no borders
    b.u32(0);
    b.u16(0x20C0); // pattern colours: window text on window background
    return b;
}

QString sheetName(const QString &title)
{
    QString name;
    for (const QChar c : title)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

QByteArray workbookStream(const ResultTable &table)
{
    const int cols = table.columnCount();
    const int rows = table.rowCount() + 1;
    RecordStream g;
    auto bof = [](quint16 kind) {
        Bytes b;
        b.u16(0x0600); // BIFF8
        b.u16(kind);
        b.u16(0x0DBB); // build
        b.u16(0x07CC); // year
        b.u32(0x00000000);
        b.u32(0x00000006);
        return b;
    };
    auto u16rec = [](quint16 v) {
        Bytes b;
        b.u16(v);
        return b;
    };
    g.record(rBOF, bof(0x0005));
    g.record(rINTERFACEHDR, u16rec(1200));
    g.record(rMMS, u16rec(0));
    g.record(rINTERFACEEND);
    g.record(rCODEPAGE, u16rec(1200)); // strings are UTF-16
    g.record(rDSF, u16rec(0));
    g.record(rTABID, u16rec(1));
    g.record(rFNGROUPCOUNT, u16rec(14));
    g.record(rWINDOWPROTECT, u16rec(0));
    g.record(rPROTECT, u16rec(0));
    g.record(rPASSWORD, u16rec(0));
    g.record(rPROT4REV, u16rec(0));
    g.record(rPROT4REVPASS, u16rec(0));
    g.record(rBACKUP, u16rec(0));
    g.record(rHIDEOBJ, u16rec(0));
    {
        Bytes w;
        w.u16(0x0168);
        w.u16(0x001E);
        w.u16(0x3A5C);
        w.u16(0x2328);
        w.u16(0x0038); // horizontal and vertical scroll bars, sheet tabs
        w.u16(0);      // active sheet
        w.u16(0);      // first visible tab
        w.u16(1);      // selected tabs
        w.u16(0x0258); // tab bar width ratio
        g.record(rWINDOW1, w);
    }
    g.record(rDATEMODE, u16rec(0));
    g.record(rPRECISION, u16rec(1));
    g.record(rBOOKBOOL, u16rec(0));
    // fonts 0 to 3 and 5 (index 4 is never used by the format)
    g.record(rFONT, font(400));
    g.record(rFONT, font(700));
    g.record(rFONT, font(400));
    g.record(rFONT, font(400));
    g.record(rFONT, font(400));
    // 15 style formats, the default cell format, then header and number cells
    g.record(rXF, xf(0, 0, true, 0, 0x00));
    for (int i = 1; i < 15; ++i)
        g.record(rXF, xf(i <= 2 ? 1 : (i <= 4 ? 2 : 0), 0, true, 0, 0xF4));
    g.record(rXF, xf(0, 0, false, 0, 0x00));
    g.record(rXF, xf(1, 0, false, 2, 0x18)); // bold, centred
    g.record(rXF, xf(0, 3, false, 3, 0x14)); // "#,##0", right
    {
        Bytes s;
        s.u16(0x8000); // the built-in Normal style on format 0
        s.u8(0);
        s.u8(0xFF);
        g.record(rSTYLE, s);
    }
    g.record(rUSESELFS, u16rec(1));
    const int boundSheetPos = g.pos();
    {
        Bytes b;
        b.u32(0); // the sheet's position, set below
        b.u8(0);  // visible
        b.u8(0);  // worksheet
        b.data += shortUnicode(sheetName(table.title())).data;
        g.record(rBOUNDSHEET, b);
    }
    {
        Bytes c;
        c.u16(82); // Korea
        c.u16(82);
        g.record(rCOUNTRY, c);
    }

    // cells first, so that the shared strings are known
    SharedStrings sst;
    RecordStream cells;
    auto label = [&](int r, int c, quint16 xfIndex, const QString &s) {
        Bytes b;
        b.u16(quint16(r));
        b.u16(quint16(c));
        b.u16(xfIndex);
        b.u32(quint32(sst.add(s)));
        cells.record(rLABELSST, b);
    };
    for (int c = 0; c < cols; ++c)
        label(0, c, xfHeader, table.header(c));
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const QVariant v = table.value(r, c);
            if (v.isNull())
                continue;
            if (table.isNumeric(c)) {
                Bytes b;
                b.u16(quint16(r + 1));
                b.u16(quint16(c));
                b.u16(xfNumber);
                b.f64(v.toDouble());
                cells.record(rNUMBER, b);
            } else {
                const QString s = v.toString();
                if (!s.isEmpty())
                    label(r + 1, c, xfText, s);
            }
        }
    }
    sst.write(g);
    g.record(rEOF);

    // the worksheet
    RecordStream w;
    w.record(rBOF, bof(0x0010));
    w.record(rCALCMODE, u16rec(1));
    w.record(rCALCCOUNT, u16rec(100));
    w.record(rREFMODE, u16rec(1));
    w.record(rITERATION, u16rec(0));
    {
        Bytes d;
        d.f64(0.001);
        w.record(rDELTA, d);
    }
    w.record(rSAVERECALC, u16rec(1));
    w.record(rPRINTHEADERS, u16rec(0));
    w.record(rPRINTGRIDLINES, u16rec(0));
    w.record(rGRIDSET, u16rec(1));
    {
        Bytes gu;
        gu.u32(0);
        gu.u32(0);
        w.record(rGUTS, gu);
    }
    {
        Bytes h;
        h.u16(0);
        h.u16(0x00FF);
        w.record(rDEFAULTROWHEIGHT, h);
    }
    w.record(rWSBOOL, u16rec(0x04C1));
    w.record(rDEFCOLWIDTH, u16rec(8));
    for (int c = 0; c < cols; ++c) {
        int chars = int(table.header(c).toUtf8().size());
        const int sample = qMin(table.rowCount(), 200);
        for (int r = 0; r < sample; ++r)
            chars = qMax(chars, int(table.text(r, c).toUtf8().size()));
        Bytes ci;
        ci.u16(quint16(c));
        ci.u16(quint16(c));
        ci.u16(quint16(qBound(6, chars, 50) * 256 * 9 / 10 + 512));
        ci.u16(xfText);
        ci.u16(0);
        ci.u16(0);
        w.record(rCOLINFO, ci);
    }
    {
        Bytes d;
        d.u32(0);
        d.u32(quint32(rows));
        d.u16(0);
        d.u16(quint16(cols));
        d.u16(0);
        w.record(rDIMENSIONS, d);
    }
    w.data += cells.data;
    {
        Bytes w2;
        w2.u16(0x06B6); // grid, headers, zeros, default colours, outline, selected, shown
        w2.u16(0);
        w2.u16(0);
        w2.u16(0x0040);
        w2.u16(0);
        w2.u16(0);
        w2.u16(0);
        w2.u32(0);
        w.record(rWINDOW2, w2);
    }
    w.record(rEOF);

    QByteArray stream = g.data;
    // BOUNDSHEET tells where the worksheet's BOF begins
    qToLittleEndian(quint32(stream.size()), stream.data() + boundSheetPos + 4);
    stream += w.data;
    return stream;
}

// The compound document with one stream "Workbook". Streams under 4096 bytes would belong
// in the mini stream; the workbook is padded to that size so that it never does.
QByteArray compoundDocument(QByteArray stream)
{
    constexpr quint32 freeSect = 0xFFFFFFFF, endOfChain = 0xFFFFFFFE, fatSect = 0xFFFFFFFD,
                      difSect = 0xFFFFFFFC, noStream = 0xFFFFFFFF;
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const int streamSectors = int((stream.size() + 511) / 512);
    stream.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));

    // sectors: stream, one directory sector, FAT sectors, DIFAT sectors
    int fatSectors = 1, difatSectors = 0;
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = (total + 127) / 128;
        const int needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fatSectors);

    Bytes fat;
    for (int i = 0; i < streamSectors; ++i)
        fat.u32(i == streamSectors - 1 ? endOfChain : quint32(i + 1));
    fat.u32(endOfChain); // the directory
    for (int i = 0; i < fatSectors; ++i)
        fat.u32(fatSect);
    for (int i = 0; i < difatSectors; ++i)
        fat.u32(difSect);
    while (fat.size() < fatSectors * 512)
        fat.u32(freeSect);

    Bytes header;
    header.data += QByteArray::fromHex("D0CF11E0A1B11AE1");
    header.data += QByteArray(16, '\0');
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9); // 512-byte sectors
    header.u16(6); // 64-byte mini sectors
    header.data += QByteArray(6, '\0');
    header.u32(0); // directory sectors (always 0 in version 3)
    header.u32(quint32(fatSectors));
    header.u32(dirSector);
    header.u32(0);
    header.u32(4096);
    header.u32(endOfChain); // no mini FAT
    header.u32(0);
    header.u32(difatSectors ? firstDifat : endOfChain);
    header.u32(quint32(difatSectors));
    for (int i = 0; i < 109; ++i)
        header.u32(i < fatSectors ? firstFat + quint32(i) : freeSect);

    Bytes difat;
    for (int d = 0; d < difatSectors; ++d) {
        for (int j = 0; j < 127; ++j) {
            const int i = 109 + d * 127 + j;
            difat.u32(i < fatSectors ? firstFat + quint32(i) : freeSect);
        }
        difat.u32(d == difatSectors - 1 ? endOfChain : firstDifat + quint32(d + 1));
    }

    auto entry = [&](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        if (!name.isEmpty())
            e.utf16(name);
        while (e.size() < 64)
            e.u8(0);
        e.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.u8(type);
        e.u8(1); // black
        e.u32(noStream);
        e.u32(noStream);
        e.u32(child);
        e.data += QByteArray(16, '\0'); // class id
        e.u32(0);
        e.data += QByteArray(16, '\0'); // times
        e.u32(start);
        e.u32(size);
        e.u32(0);
        return e.data;
    };
    QByteArray dir;
    dir += entry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    dir += entry(QStringLiteral("Workbook"), 2, noStream, 0, streamSize);
    dir += entry(QString(), 0, noStream, 0, 0);
    dir += entry(QString(), 0, noStream, 0, 0);

    QByteArray out = header.data;
    out += stream;
    out += dir;
    out += fat.data;
    out += difat.data;
    return out;
}

} // namespace

bool XlsExporter::write(const ResultTable &table, const QString &fileName)
{
    if (table.rowCount() + 1 > maxRows || table.columnCount() > maxColumns)
        return fail(QStringLiteral("Excel 97-2003 통합 문서에는 65,536행, 256열까지 저장할 수 "
                                   "있습니다. Excel 2007 통합 문서로 저장하세요."));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(compoundDocument(workbookStream(table)));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
