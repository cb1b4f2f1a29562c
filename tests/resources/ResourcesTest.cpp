/*
 * Checks that the bundled resources load after sev::initAppResources: the numbered toolbar SVG
 * images, the program icon as SVG and PNG, the close image and the style sheet. The helpers in the
 * anonymous namespace render an SVG or a widget into an image and count non-transparent pixels, so
 * a test judges a picture by what it draws and not only by whether the file exists. The
 * style-sheet test grabs each widget once with no sheet and once with the sheet set on the whole
 * application. It then clears the sheet again, because the sheet is application-wide and would
 * otherwise carry over into later tests in the same process.
 */
#include "resources/app/AppResources.h"
#include "tests/shell/ShellTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// Draws the SVG at path into a size by size ARGB image that starts fully transparent. A missing or
// unreadable file gives back that blank image instead of failing, so the caller's pixel count is
// what catches it.
QImage renderSvg(const QString &path, int size)
{
    QSvgRenderer renderer(path);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!renderer.isValid())
        return image;
    QPainter p(&image);
    renderer.render(&p);
    return image;
}

// Counts every pixel whose alpha is above zero. A 16 by 16 image has 256 pixels, so the threshold
// of 30 in the toolbar test asks for a little over a tenth of the canvas to be drawn.
int opaquePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

QString styleSheet()
{
    return QString::fromUtf8(sevtest::readAll(QStringLiteral(":/style/amethyst.qss")));
}

// The unique_ptr deletes the widget once it has been grabbed. The fixed 120 by 40 size lets two
// grabs of the same kind of widget be compared pixel for pixel.
QImage renderWidget(const std::function<QWidget *()> &make)
{
    std::unique_ptr<QWidget> w(make());
    w->resize(120, 40);
    return w->grab().toImage();
}

} // namespace

TEST(AppResources, TwentyTwoToolbarImagesOfSixteenPixels)
{
    sev::initAppResources();
    for (int i = 0; i < 22; ++i) {
        // The names are zero-padded to two digits, so 0 gives ":/icons/00.svg" and 21 gives
        // ":/icons/21.svg". The check for "22.svg" after the loop keeps the count at exactly 22.
        const QString path = QStringLiteral(":/icons/%1.svg").arg(i, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(path.toStdString());
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(), QSize(16, 16));
        // A picture, not an empty canvas.
        EXPECT_GT(opaquePixels(renderSvg(path, 16)), 30);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/icons/22.svg")));
}

TEST(AppResources, ProgramIconAsSvgAndThirtyTwoPixelPng)
{
    sev::initAppResources();
    EXPECT_TRUE(QSvgRenderer(QStringLiteral(":/app/sevrinto.svg")).isValid());
    const QImage png(QStringLiteral(":/app/sevrinto-32.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(32, 32));
    // More than half of the 1024 pixels must be drawn.
    EXPECT_GT(opaquePixels(png), 32 * 32 / 2);
    EXPECT_TRUE(QSvgRenderer(QStringLiteral(":/app/close.svg")).isValid());
}

// The look colours menus and dialog buttons, but the widgets whose colours the
// main window sets itself (pad buttons, status button, check box, list) must
// look exactly as they do without it.
TEST(AppResources, StyleSheetLeavesWidgetsWithTheirOwnColoursAlone)
{
    sev::initAppResources();
    const QString sheet = styleSheet();
    ASSERT_FALSE(sheet.isEmpty());

    auto withPalette = [](QWidget *w, QPalette::ColorRole role, const QColor &c) {
        QPalette pal = w->palette();
        pal.setColor(role, c);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
        return w;
    };
    const std::function<QWidget *()> makers[] = {
        [&] { return withPalette(new QPushButton(QStringLiteral("DO-K")), QPalette::Button, QColor(244, 244, 240)); },
        [&] { auto *b = new QToolButton; b->setText(QStringLiteral("Durum :")); b->setAutoRaise(true);
              return withPalette(b, QPalette::Window, QColor(192, 192, 192)); },
        [&] { return withPalette(new QCheckBox(QStringLiteral("Otomatik Kayıt Yap")), QPalette::Window, QColor(192, 192, 192)); },
        [&] { auto *l = new QListWidget; l->addItem(QStringLiteral("DO-K (00)"));
              l->setFrameShape(QFrame::NoFrame);
              return withPalette(l, QPalette::Base, QColor(157, 185, 200)); },
    };
    const auto makeMenu = [] {
        auto *m = new QMenu;
        m->addAction(QStringLiteral("Yardım..."));
        return static_cast<QWidget *>(m);
    };

    // Clearing the application sheet first gives the plain rendering to compare against, whatever
    // an earlier test left set.
    qApp->setStyleSheet(QString());
    QList<QImage> plain;
    for (const auto &make : makers)
        plain << renderWidget(make);
    const QImage plainMenu = renderWidget(makeMenu);

    qApp->setStyleSheet(sheet);
    for (int i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(i);
        // Each maker sets its widget's own palette colour, so a grab equal to the plain one means
        // the sheet did not override that colour.
        EXPECT_TRUE(renderWidget(makers[i]) == plain[i]);
    }
    // The sheet is in force: it does change the menu.
    EXPECT_FALSE(renderWidget(makeMenu) == plainMenu);
    // Resets the application-wide sheet so it does not leak into other tests.
    qApp->setStyleSheet(QString());
}
