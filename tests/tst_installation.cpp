// The installed program as `cmake --install` lays it out below a prefix: the
// desktop entry and the theme icons by which a desktop lists and shows it.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a prefix-relative path in the hicolor layout; both %1 take the size, so iconPath(32)
// gives share/icons/hicolor/32x32/apps/vestrane.png, and the desktop entry's Icon value can
// replace the name.
QString iconPath(int size, const QString &name = QStringLiteral("vestrane"))
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name);
}

const QString entryPath = QStringLiteral("share/applications/vestrane.desktop");

// The keys of the entry's [Desktop Entry] group.
QHash<QString, QString> desktopEntry(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty hash, which the caller reports as missing or
    // empty.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QString> keys;
    // Every group header switches this flag, so keys of any other group are left out, even when
    // they share a name with an entry key.
    bool inGroup = false;
    while (!file.atEnd()) {
        // Lines are trimmed first, so indented keys and spaces around '=' still parse. A key needs
        // an '=' after its first character, and the value keeps all text after the first '=', so
        // Exec=a=b maps Exec to a=b. A repeated key keeps its last value.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (const qsizetype equals = line.indexOf(u'='); inGroup && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

} // namespace

// Qt Test runs initTestCase once before the other slots, so every test reads the same tree
// installed into prefix.
class Installation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsTheIconAtEachThemeSize_data();
    void installsTheIconAtEachThemeSize();
    void largeIconIsTheSmallOneWithEveryPixelTripled();
    void desktopEntryStartsTheInstalledProgramWithItsIcon();
    void desktopEntryPassesTheValidator();

private:
    // Lives as long as the test object, so the installed tree stays for every test and goes with
    // the directory at the end.
    QTemporaryDir prefix;
};

void Installation::initTestCase()
{
    QVERIFY(prefix.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // cmake --install puts files below DESTDIR followed by the prefix, so an inherited DESTDIR
    // would place them outside the temporary directory.
    environment.remove(QStringLiteral("DESTDIR"));
    QProcess install;
    install.setProcessEnvironment(environment);
    // Merging stdout and stderr lets readAll hand the whole install log to the failure message.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(VESTRANE_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(VESTRANE_BUILD_TREE), QStringLiteral("--prefix"),
                   prefix.path()});
    // Times out after 60 seconds; a failure to start also lands here, with errorString saying why.
    QVERIFY2(install.waitForFinished(60'000), qPrintable(install.errorString()));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

// The hicolor theme looks for 48 x 48 when nothing else fits: every size is installed.
void Installation::installsTheIconAtEachThemeSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48})
        QTest::addRow("%d x %d", size, size) << size;
}

void Installation::installsTheIconAtEachThemeSize()
{
    QFETCH(int, size);
    const QImage icon(prefix.filePath(iconPath(size)));
    QVERIFY2(!icon.isNull(), qPrintable(iconPath(size) + QStringLiteral(" is missing or unreadable")));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
}

// No scaling blur: each pixel of the 16 x 16 pixel art becomes a 3 x 3 block.
void Installation::largeIconIsTheSmallOneWithEveryPixelTripled()
{
    // Both images are brought to ARGB32 so pixel() compares the same 32-bit values however each
    // PNG stores its colours; large pixel (47, 20), for example, must equal small pixel (15, 6).
    const QImage small = QImage(prefix.filePath(iconPath(16))).convertToFormat(QImage::Format_ARGB32);
    const QImage large = QImage(prefix.filePath(iconPath(48))).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(large.size(), QSize(48, 48));
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            if (large.pixel(x, y) != small.pixel(x / 3, y / 3)) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, pixel (%4, %5) of the small icon #%6")
                                     .arg(x).arg(y).arg(large.pixel(x, y), 8, 16, QChar(u'0'))
                                     .arg(x / 3).arg(y / 3).arg(small.pixel(x / 3, y / 3), 8, 16, QChar(u'0'))));
            }
        }
    }
}

// A renamed program or icon must not leave the menu entry pointing at nothing.
void Installation::desktopEntryStartsTheInstalledProgramWithItsIcon()
{
    const QHash<QString, QString> entry = desktopEntry(prefix.filePath(entryPath));
    QVERIFY2(!entry.isEmpty(), qPrintable(entryPath + QStringLiteral(" is missing or empty")));
    // Takes the first space-separated word of Exec, so Exec=vestrane %F yields vestrane, which
    // must exist under bin/ in the prefix.
    const QString program = entry.value(QStringLiteral("Exec")).section(u' ', 0, 0);
    QVERIFY2(QFile::exists(prefix.filePath(QStringLiteral("bin/") + program)), qPrintable(program));
    for (const int size : {16, 32, 48}) {
        // The Icon value serves as the theme name, so every installed size must carry that same
        // file name.
        const QString icon = iconPath(size, entry.value(QStringLiteral("Icon")));
        QVERIFY2(QFile::exists(prefix.filePath(icon)), qPrintable(icon));
    }
}

void Installation::desktopEntryPassesTheValidator()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (Debian's desktop-file-utils) is not installed");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {prefix.filePath(entryPath)});
    QVERIFY(validate.waitForFinished(30'000));
    const QByteArray complaints = validate.readAll();
    // Any output fails the test even with exit code 0, so warnings count as well as errors.
    QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), complaints.constData());
}

// Creates a QCoreApplication, not a QApplication, so no display is needed.
QTEST_GUILESS_MAIN(Installation)

#include "tst_installation.moc"
