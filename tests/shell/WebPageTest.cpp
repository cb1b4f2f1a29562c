/*
 * Checks that sev::openWebPage, given the maker's web address, passes an http or https URL to the
 * desktop's URL handler. A QObject is registered as the handler for both schemes, so the URL is
 * recorded without opening a real browser.
 */
#include "shell/Maker.h"
#include "shell/WebPage.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the user's browser: the desktop's URL handler hands it the page.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

TEST(WebPage, MakersAddressWithoutSchemeOpensAsAWebPage)
{
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");

    EXPECT_TRUE(sev::openWebPage(sev::maker::webAddress()));

    // The handlers are removed before the assertions, so a failing ASSERT cannot leave them
    // registered for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Exactly one URL must have been handed over.
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.first().host(), QStringLiteral("www.sevrinto.example"));
    EXPECT_TRUE(browser.opened.first().scheme().startsWith(QStringLiteral("http")));
}

#include "WebPageTest.moc"
