// The committed pictures are the generator's: it draws them afresh into a temporary
// folder, and every file there must match its committed copy.
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

const QString assets = QStringLiteral(VESTRANE_ASSETS_DIR);

// The pictures below pictures/ and icons/ of `root`, as paths relative to it.
QStringList picturesBelow(const QString &root)
{
    QStringList files;
    for (const QString &folder : {QStringLiteral("pictures"), QStringLiteral("icons")}) {
        QDirIterator it(root + u'/' + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(root).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

// The files that depend on the fonts: the captions, the instruction picture and the
// generator's record of the font files it drew them with.
bool dependsOnFonts(const QString &file)
{
    static const QRegularExpression drawnText(
        QStringLiteral("^pictures/(strip\\d\\d\\.bmp|instructions\\.bmp|fonts\\.txt)$"));
    return drawnText.match(file).hasMatch();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of the font record that name a font file, without its comments.
QByteArray fontFiles(const QString &record)
{
    QByteArray files;
    for (const QByteArray &line : contents(record).split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            files += line + '\n';
    }
    return files;
}

// The first pixel where two pictures differ; empty where they agree.
QString pixelDifference(const QImage &committed, const QImage &drawn)
{
    if (committed.size() != drawn.size()) {
        return QStringLiteral("committed %1 x %2, drawn %3 x %4")
            .arg(committed.width()).arg(committed.height()).arg(drawn.width()).arg(drawn.height());
    }
    const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
    const QImage b = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return QStringLiteral("pixel (%1, %2) is #%3 committed, #%4 drawn")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16, QChar(u'0')).arg(b.pixel(x, y), 8, 16, QChar(u'0'));
            }
        }
    }
    return {};
}

} // namespace

class CommittedPictures : public QObject
{
    Q_OBJECT

public:
    // What the test returns, for CTest to count it as skipped, when every check
    // that ran passed but the pictures with text could not be checked.
    static constexpr int SkippedExitCode = 77;
    bool skippedTextPictures() const { return textSkipped; }

private slots:
    void initTestCase();
    void generatorDrawsEveryCommittedPictureAndNoOther();
    void picturesWithoutTextMatchTheGenerator_data();
    void picturesWithoutTextMatchTheGenerator();
    void fontsAreThoseThePicturesWereDrawnWith();
    void picturesWithTextMatchTheGenerator_data();
    void picturesWithTextMatchTheGenerator();

private:
    void addRows(bool withText);
    void compareWithCommitted(const QString &file);

    QTemporaryDir drawn;
    bool textSkipped = false;
};

void CommittedPictures::initTestCase()
{
    QVERIFY(drawn.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess generator;
    generator.setProcessEnvironment(environment);
    generator.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    generator.start(QStringLiteral(VESTRANE_PICTURE_GENERATOR),
                    {assets + QStringLiteral("/generator/grids"), drawn.path()});
    QVERIFY2(generator.waitForFinished(60'000), qPrintable(generator.errorString()));
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());
}

// A picture that the generator no longer draws, or a new one not yet committed.
void CommittedPictures::generatorDrawsEveryCommittedPictureAndNoOther()
{
    const QStringList fresh = picturesBelow(drawn.path());
    const QStringList committed = picturesBelow(assets);
    QStringList notCommitted;
    QStringList notDrawn;
    std::set_difference(fresh.begin(), fresh.end(), committed.begin(), committed.end(),
                        std::back_inserter(notCommitted));
    std::set_difference(committed.begin(), committed.end(), fresh.begin(), fresh.end(),
                        std::back_inserter(notDrawn));
    QVERIFY2(notCommitted.isEmpty() && notDrawn.isEmpty(),
             qPrintable(QStringLiteral("drawn but not committed: %1; committed but not drawn: %2")
                            .arg(notCommitted.join(u' '), notDrawn.join(u' '))));
}

void CommittedPictures::addRows(bool withText)
{
    QTest::addColumn<QString>("file");
    for (const QString &file : picturesBelow(drawn.path())) {
        if (dependsOnFonts(file) == withText)
            QTest::newRow(qPrintable(file)) << file;
    }
}

// PNG files are compared by their pixels: zlib and zlib-ng compress the same pixels
// to different bytes, and the icon theme reads only the pixels. Every other file is
// embedded in the program as it is, and its writer stores the pixels uncompressed,
// so it is compared byte for byte; the report names the first pixel that differs.
void CommittedPictures::compareWithCommitted(const QString &file)
{
    const QByteArray committed = contents(assets + u'/' + file);
    const QByteArray fresh = contents(drawn.filePath(file));
    QVERIFY2(!committed.isEmpty(), qPrintable(file + QStringLiteral(" is not committed")));
    QVERIFY(!fresh.isEmpty());
    const bool byPixels = file.endsWith(QLatin1String(".png"));
    if (!byPixels && committed == fresh)
        return;
    QString difference = pixelDifference(QImage::fromData(committed), QImage::fromData(fresh));
    if (difference.isEmpty() && !byPixels) {
        const auto at = std::mismatch(committed.begin(), committed.end(), fresh.begin(), fresh.end()).first;
        difference = QStringLiteral("byte %1 differs").arg(at - committed.begin());
    }
    QVERIFY2(difference.isEmpty(), qPrintable(file + QStringLiteral(": ") + difference));
}

void CommittedPictures::picturesWithoutTextMatchTheGenerator_data()
{
    addRows(false);
}

void CommittedPictures::picturesWithoutTextMatchTheGenerator()
{
    QFETCH(QString, file);
    compareWithCommitted(file);
}

// Other font files than those recorded beside the pictures set the text differently,
// so the pictures with text cannot be checked here. Run by hand, the test says so and
// skips them; under CI (CI=true, as CI services set it) it fails, so that a font update
// on the CI machine cannot silently stop the check.
void CommittedPictures::fontsAreThoseThePicturesWereDrawnWith()
{
    const QByteArray committedFonts = fontFiles(assets + QStringLiteral("/pictures/fonts.txt"));
    const QByteArray fontsHere = fontFiles(drawn.filePath(QStringLiteral("pictures/fonts.txt")));
    if (committedFonts == fontsHere)
        return;
    const QString message = QStringLiteral("the pictures with text were drawn with other font files than Qt "
                                           "finds here.\nDrawn with:\n%1Here:\n%2")
                                .arg(QString::fromUtf8(committedFonts), QString::fromUtf8(fontsHere));
    textSkipped = true;
    if (qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        QFAIL(qPrintable(message));
    QSKIP(qPrintable(message));
}

void CommittedPictures::picturesWithTextMatchTheGenerator_data()
{
    if (textSkipped)
        QSKIP("the fonts differ: see above");
    addRows(true);
}

void CommittedPictures::picturesWithTextMatchTheGenerator()
{
    QFETCH(QString, file);
    compareWithCommitted(file);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    CommittedPictures test;
    const int failures = QTest::qExec(&test, argc, argv);
    return failures == 0 && test.skippedTextPictures() ? CommittedPictures::SkippedExitCode : failures;
}

#include "tst_committedpictures.moc"
