// The award table: reset gives every record its id, its condition by id and the document's
// counters; the two conditions; a missing document is an error naming it.
#include "game/services/AwardManager.h"

#include "engine/resource/ResourceManager.h"
#include "support/Errors.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using namespace TestSupport;

namespace {

class AwardManagerTest : public cFileFixture {
protected:
    // The cache goes before the base fixture takes down what start() set up.
    void TearDown() override {
        m_cache.reset();
        cFileFixture::TearDown();
    }
    void startCache() {
        start();
        m_cache = std::make_unique<cResourceManager>();
    }
    std::unique_ptr<cResourceManager> m_cache;
};

TEST_F(AwardManagerTest, resetGivesIdsConditionsAndTheDocumentsCounters) {
    // Seventeen elements, matched to records by position and not by name: data01='5' stands
    // fourteenth and so belongs to record 13.
    writeFile(root() / "Awards/Awards.xml", "<A Visible='1' Enable='1'><Awards><a data00='3' data01='4'/><b data01='9'/>"
                                            "<c/><c/><c/><c/><c/><c/><c/><c/><c/><c/><c/><c data01='5'/><c/><c/><c data00='7'/></Awards></A>");
    startCache();
    auto* awards = new cAwardManager();
    EXPECT_FALSE(awards->getActive());
    for (Int k = 0; k < 16; ++k) {
        const sAwardRecord& award = awards->getAward(k);
        EXPECT_EQ(award.id, k);
        // Ids 0 to 7 have no condition, 13 and 14 compare the two counters, and 8 to 12 and 15
        // want a counter of one.
        const fAwardCondition expected = k < 8 ? nullptr : (k == 13 || k == 14) ? &awardCondValuesEqual : &awardCondCounterIsOne;
        EXPECT_EQ(award.condition, expected) << k;
    }
    EXPECT_EQ(awards->getAward(0).data00, 3);
    EXPECT_EQ(awards->getAward(0).data01, 4);
    EXPECT_EQ(awards->getAward(1).data00, 0);
    EXPECT_EQ(awards->getAward(1).data01, 9);
    EXPECT_EQ(awards->getAward(13).data01, 5);
    EXPECT_EQ(awards->getAward(15).data00, 0);   // a seventeenth element is not read

    awards->getAward(2).obtained = 1;
    awards->getAward(0).data00 = 8;
    // Reset both clears what was obtained and reads the counters again, so 8 goes back to 3.
    awards->reset();
    EXPECT_EQ(awards->getAward(2).obtained, 0);
    EXPECT_EQ(awards->getAward(0).data00, 3);

    sAwardRecord record;
    record.data00 = 1;
    EXPECT_TRUE(awardCondCounterIsOne(&record));
    // data01 is still 0 here, so 1 and 0 differ until the next assignment.
    EXPECT_FALSE(awardCondValuesEqual(&record));
    record.data01 = 1;
    EXPECT_TRUE(awardCondValuesEqual(&record));
    awards->setActive(true);
    EXPECT_TRUE(awards->getActive());
    // Deleting the manager must also clear the instance pointer.
    delete awards;
    EXPECT_EQ(cAwardManager::instance(), nullptr);
}

TEST_F(AwardManagerTest, aMissingDocumentIsAnErrorNamingIt) {
    startCache();
    // The name is expected in lower case, though the file is written as Awards.xml elsewhere. The
    // second call runs only to print the message on failure.
    EXPECT_NE(errorOf([] { cAwardManager awards; }).find("awards.xml"), std::string::npos) << errorOf([] { cAwardManager awards; });
    // A constructor that throws never reaches its destructor, so the instance must be cleared
    // another way.
    EXPECT_EQ(cAwardManager::instance(), nullptr);
}

} // namespace
