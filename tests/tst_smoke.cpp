/*
 * Shows a Pazzel built with its default constructor, then checks that it is visible and that
 * FullTitle(0) carries tag "1".
 */
#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/picturebox.h"

class SmokeTest : public QObject
{
    Q_OBJECT
private slots:
    void boardOpens()
    {
        auto *board = new Pazzel;
        board->Show();
        QVERIFY(board->isVisible());
        QCOMPARE(board->FullTitle(0).Tag(), QString("1"));
        delete board;
    }
};

VESTRANE_TEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
