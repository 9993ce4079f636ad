// The GBK and GB18030 codec on the platform it was built for: the same table runs on
// Linux (ICU) and in the Windows build (code pages 936 and 54936).

#include "core/model/gbk_codec.h"

#include <QtTest>

using GbkCodec::Charset;

// QTest stores table columns as metatypes, so the enum needs to be one before addColumn and QFETCH
// can carry it.
Q_DECLARE_METATYPE(Charset)

namespace {

const QString kBad(QChar::ReplacementCharacter);

}  // namespace

class TestGbkCodec : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one expected text for both decoders. Where a sequence is broken, only the
    // byte that cannot be used becomes a mark and reading resumes at the next one: in 81 39 ee 39
    // read as GBK, 39 is too low for a second byte, so 81 and ee are marked and each 39 stays a
    // "9".
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Charset>("charset");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("lenient");  // also the strict text when valid
        QTest::addColumn<bool>("fourBytes");   // the row needs GB18030's four-byte sequences
        const auto gbk = Charset::Gbk;
        const auto gb18030 = Charset::Gb18030;
        // Ten bytes, two for each of the five characters. The rows below read them under both
        // charsets, since GB18030 keeps GBK's two-byte codes.
        const QByteArray cq = QByteArray::fromHex("d6d8c7eccab1cab1b2ca");
        QTest::newRow("empty") << QByteArray() << gbk << true << "" << false;
        QTest::newRow("ascii") << QByteArray("261213001,12345\r\n") << gbk << true << "261213001,12345\r\n" << false;
        QTest::newRow("chinese") << cq << gbk << true << "重庆时时彩" << false;
        QTest::newRow("chinese as GB18030") << cq << gb18030 << true << "重庆时时彩" << false;
        QTest::newRow("mixed line") << QByteArray::fromHex("c6dabac52cbfaabdb1bac5") << gbk << true << "期号,开奖号"
                                    << false;
        QTest::newRow("four bytes") << QByteArray::fromHex("8139ee39") << gb18030 << true << "\u3400" << true;
        QTest::newRow("outside the basic plane")
            << QByteArray::fromHex("95328236") << gb18030 << true << QString::fromUcs4(U"\U00020000") << true;
        // invalid bytes: strict refuses, lenient marks each and keeps the rest
        QTest::newRow("four bytes are not GBK")
            << QByteArray::fromHex("8139ee39") << gbk << false << kBad + "9" + kBad + "9" << false;
        // d6 d8 is a whole character; the final d6 has no second byte and gives one mark instead
        // of being dropped silently.
        QTest::newRow("lead byte at the end") << QByteArray::fromHex("d6d8d6") << gbk << false << "重" + kBad << false;
        QTest::newRow("0xFF") << QByteArray::fromHex("41ff42") << gb18030 << false << "A" + kBad + "B" << false;
        // The line feed after the stray lead byte must not be swallowed as its second byte, or a
        // damaged character would join two lines of a file.
        QTest::newRow("lead byte then a control")
            << QByteArray::fromHex("d60a41") << gb18030 << false << kBad + "\nA" << false;
        // 81 39 opens a four-byte sequence that never ends. The flag is false because the expected
        // result needs no four-byte support.
        QTest::newRow("cut four bytes") << QByteArray::fromHex("d6d88139") << gb18030 << false << "重" + kBad + "9"
                                        << false;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Charset, charset);
        QFETCH(bool, valid);
        QFETCH(QString, lenient);
        QFETCH(bool, fourBytes);
        // Skipping has to come before any decoding, as these rows would fail for want of the code
        // page and not because of the codec.
        if (fourBytes && !GbkCodec::HasFourByteSequences())
            QSKIP("the system has no GB18030 code page (Wine lacks 54936; Windows has it)");
        const std::optional<QString> strict = GbkCodec::Decode(bytes, charset);
        QCOMPARE(strict.has_value(), valid);
        if (valid)
            QCOMPARE(*strict, lenient);
        // Runs for valid rows too, so on clean input the lenient decoder must agree with the
        // strict one.
        QCOMPARE(GbkCodec::DecodeLenient(bytes, charset), lenient);
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        // Empty text is a success that holds no bytes, which is different from the missing value
        // returned for a failure.
        QTest::newRow("empty") << "" << true << QByteArray();
        QTest::newRow("ascii") << "abc" << true << QByteArray("abc");
        QTest::newRow("chinese") << "密码" << true << QByteArray::fromHex("c3dcc2eb");
        // One character without a GBK code fails the whole text; the leading "a" is not returned
        // on its own.
        QTest::newRow("a character GBK lacks") << QString::fromUcs4(U"a\U0001F600") << false << QByteArray();
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << false << QByteArray();
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> encoded = GbkCodec::EncodeGbk(text);
        QCOMPARE(encoded.has_value(), valid);
        // The failing rows carry an empty byte array only to fill the column, and it is not
        // compared.
        if (valid)
            QCOMPARE(*encoded, bytes);
    }
};

QTEST_GUILESS_MAIN(TestGbkCodec)
#include "test_gbk_codec.moc"
