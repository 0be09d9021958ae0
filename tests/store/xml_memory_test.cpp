// The store on the region allocator the server uses: documents load, change, save and
// reload as they do on the default allocator. Its own executable, since the allocator
// must be chosen before any document exists in the process.
#include "bench/customer_file_generator.h"
#include "store/xml_memory.h"
#include "store_fixture.h"

int main(int argc, char** argv)
{
    UseHugePageXmlMemory();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

TEST_F(StoreTest, DocumentsLiveAndDieOnTheRegionAllocator)
{
    const std::string xml = GenerateCustomerFile(3000, 5); // large strings and many pages
    for (int round = 0; round < 3; ++round) {
        auto db = Open(xml, "c.xml");
        EXPECT_EQ("0001", db->GET("clients.client-code=0001.code", -1));
        for (int i = 1; i <= 200; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "%04d", i);
            db->DELETE(std::string("clients.client-code=") + code);
            db->PUT(std::string("clients.client-code=") + code + ".notes.note-index=1.ligne=" +
                    std::string(static_cast<size_t>(i) * 50, 'N'));
        }
        db->PUT("clients.client-code=0001.contact=" + std::string(2000000, 'C')); // a block of its own
        ASSERT_TRUE(db->Save());
        const std::string text = db->ToText();
        db.reset();
        auto again = std::make_unique<TXMLDBManager>("c.xml");
        ASSERT_TRUE(again->Loaded());
        EXPECT_EQ(text, again->ToText());
        EXPECT_EQ(std::string(2000000, 'C'), again->GET("clients.client-code=0001.contact", -1));
    }
}

} // namespace
