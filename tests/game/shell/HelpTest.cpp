// The help pages: three sample pages paged with Next and Prev, a fresh screen at the first page,
// and documents of one page, of none and with a page element that gives no page.
#include "game/shell/Help.h"

#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;
using namespace TestSupport;

namespace {

// Drives the help screen through its buttons and its static handlers and compares a short text
// picture of it after each step. The fixture starts the shell before a test, so a test has just to
// construct a cHelp and work on it. The state helper turns page and button visibility into that
// text, and the document helper replaces the file the screen is built from. The static handlers
// take no object and act on the screen that is alive.
class HelpTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
    }
    // Visible pages as '1' and '0', then the Prev and Next buttons.
    static std::string state(const cHelp& _help) {
        std::string shown;
        // Without pages this adds nothing, so the text begins with the blank: " --".
        for (std::size_t k = 0; k < _help.getPageCount(); ++k) shown += _help.getPage(k)->isVisible() ? '1' : '0';
        shown += std::string(" ") + (_help.getPrevButton()->isVisible() ? 'P' : '-') +
            (_help.getNextButton()->isVisible() ? 'N' : '-');
        return shown;
    }
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the caller goes on.
    void document(const std::string& _pages) {
        std::ofstream(root() / "UI/Help.xml") << "<Help Visible='1' Enable='1'>"
                                                 "<OkButton Visible='1' Enable='1' position='400,430' size='160,40'/>"
                                                 "<NextButton Visible='1' Enable='1' position='540,430' size='160,40'/>"
                                                 "<PrevButton Visible='1' Enable='1' position='260,430' size='160,40'/>"
                                              << _pages << "</Help>";
    }
};

TEST_F(HelpTest, ThreePagesArePagedWithNextAndPrev) {
    auto* help = new cHelp(nullptr);
    ASSERT_EQ(help->getPageCount(), 3u);
    EXPECT_EQ(help->getPage(0)->pictures.size(), 1u);
    EXPECT_EQ(help->getPage(0)->texts.size(), 1u);
    EXPECT_EQ(help->getPage(2)->texts[0]->getText().substr(0, 7), u"Page 3:");
    EXPECT_EQ(state(*help), "100 -N");
    EXPECT_TRUE(help->getPage(0)->isEnabled());
    frame();
    click(help->getNextButton());
    EXPECT_EQ(state(*help), "010 PN");
    click(help->getNextButton());
    EXPECT_EQ(state(*help), "001 P-");
    EXPECT_EQ(help->getCurrentPage(), 2);
    // Next is hidden here, so the handler is called directly to reach the upper limit.
    cHelp::onNext(); // on the last page: nothing
    EXPECT_EQ(state(*help), "001 P-");
    click(help->getPrevButton());
    EXPECT_EQ(state(*help), "010 PN");
    EXPECT_TRUE(help->getPage(1)->isEnabled());
    cHelp::onPrev();
    cHelp::onPrev(); // on the first page: nothing
    EXPECT_EQ(state(*help), "100 -N");
    EXPECT_EQ(help->getCurrentPage(), 0);
}

TEST_F(HelpTest, OkDiscardsTheScreenAndANewOneStartsAtTheFirstPage) {
    auto* help = new cHelp(nullptr);
    cHelp::onNext();
    cHelp::onNext();
    click(help->getOkButton());
    ASSERT_TRUE(frames(40, [] { return !cHelp::instance(); }));
    help = new cHelp(nullptr);
    // The old screen was left at index 2, so a 0 here shows that the page is not carried over.
    EXPECT_EQ(help->getCurrentPage(), 0);
    EXPECT_EQ(state(*help), "100 -N");
    EXPECT_THROW(new cHelp(nullptr), const char*);
}

TEST_F(HelpTest, FewerThanTwoPagesHideTheButtonsThatCannotPage) {
    struct sCase {
        const char* name;
        const char* pages;
        const char* state;
    };
    // Two empty Page elements still count as two pages, hence "10 -N".
    const sCase cases[] = {
        {"one page", "<Pages><Page><Texts><Text String='only'/></Texts></Page></Pages>", "1 --"},
        {"no pages", "<Pages/>", " --"},
        {"no Pages element", "", " --"},
        {"an empty page element", "<Pages><Page/><Page/></Pages>", "10 -N"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        document(c.pages);
        cache().releaseResource(std::string("ui/help.xml")); // read the new document
        auto* help = new cHelp(nullptr);
        EXPECT_EQ(state(*help), c.state);
        // With one page or none these calls have nowhere to go and must simply be harmless.
        cHelp::onNext();
        cHelp::onPrev();
        cHelp::onNext();
        // A second cHelp throws while one exists, so this one must be gone before the next pass.
        discard(help, ENGINE_WHERE);
        frame();
    }
}

} // namespace
