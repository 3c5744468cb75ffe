#include "SmoothProgressBar.h"

#include <QImage>
#include <QtTest>

namespace {

QRgb Filled(const SmoothProgressBar& bar)
{
    return bar.palette().color(QPalette::Active, QPalette::Highlight).rgb();
}

// How many pixels of the bar's middle row are in the highlight colour.
int FilledWidth(SmoothProgressBar& bar)
{
    const QImage picture = bar.grab().toImage();
    const QRgb filled = Filled(bar);
    int width = 0;
    for (int x = 0; x < picture.width(); ++x)
        width += picture.pixel(x, picture.height() / 2) == filled ? 1 : 0;
    return width;
}

} // namespace

class SmoothProgressBarTest : public QObject {
    Q_OBJECT

private slots:
    void fillsInProportionToThePosition_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("fraction");
        QTest::newRow("empty") << 100 << 0 << 0.0;
        QTest::newRow("a step of 1024 in 10000") << 10000 << 1024 << 0.1024;
        QTest::newRow("half") << 100 << 50 << 0.5;
        QTest::newRow("full") << 100 << 100 << 1.0;
        // A count near 4 GiB, halved to fit the bar's int: no overflow.
        QTest::newRow("the largest range") << INT_MAX << INT_MAX / 4 * 3 << 0.75;
    }

    void fillsInProportionToThePosition()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(double, fraction);
        SmoothProgressBar bar(nullptr);
        bar.resize(402, 20);
        bar.setRange(0, maximum);
        bar.setValue(value);
        // Inside a one-pixel frame and a one-pixel margin, whole pixels only:
        // the bar is never ahead of the count.
        QCOMPARE(FilledWidth(bar), static_cast<int>(398 * fraction));
    }

    void fillsFromTheRightWhenTheLayoutRunsRightToLeft()
    {
        SmoothProgressBar bar(nullptr);
        bar.resize(402, 20);
        bar.setLayoutDirection(Qt::RightToLeft);
        bar.setRange(0, 4);
        bar.setValue(1);
        const QImage picture = bar.grab().toImage();
        QCOMPARE(picture.pixel(picture.width() - 3, 10), Filled(bar));
        QVERIFY(picture.pixel(2, 10) != Filled(bar));
    }
};

QTEST_MAIN(SmoothProgressBarTest)
#include "SmoothProgressBarTest.moc"
