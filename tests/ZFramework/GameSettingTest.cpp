/*
 * Covers stored settings: typed getters with defaults, setting objects bound to a key, removal,
 * and types that bring their own storage handler. A setting object looks its value up when asked,
 * so objects sharing a key agree and a removed key falls back to the default. Persistence is
 * checked by opening the same data folder again and reading the values back.
 */
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/GameSetting.h"

#include <stdexcept>

using ZFramework::Implement::GameSetting;

namespace {

class SettingTest : public FrameworkTests::FrameworkTest {
protected:
    // The cast result is dereferenced unchecked, so this relies on the facade's manager being a
    // GameSetting, as it is unless a test replaces it.
    GameSetting& Settings() { return *dynamic_cast<GameSetting*>(ZF::GS().get()); }
    // Selects the same folder again, which plays the part of a program restart.
    void Restart() { UseDataFolder(folder.File("data")); }
};

// Keeps values in memory and counts its calls.
struct MemoryStorable : IStorableSetting<double> {
    std::map<std::string, double> values;
    int gets = 0, sets = 0;
    double Get(const std::string& key, const double& def) override {
        ++gets;
        auto it = values.find(key);
        // A missing key returns the default without storing it, so `values` changes through Set
        // alone.
        return it == values.end() ? def : it->second;
    }
    void Set(const std::string& key, const double& v) override {
        ++sets;
        values[key] = v;
    }
};

} // namespace

TEST_F(SettingTest, BooleansAreStoredAsOneAndZero) {
    IGameSetting& gs = *ZF::GS();
    EXPECT_TRUE(gs.GetBool("absent", true));
    EXPECT_FALSE(gs.GetBool("absent", false));
    gs.SetBool("flag", true);
    EXPECT_TRUE(gs.GetBool("flag", false));
    EXPECT_EQ(gs.GetInt("flag", -1), 1);
    gs.SetInt("flag", 2);
    // Only a stored 1 reads as true: the 2 gives false even though the default is true, because
    // the default applies just when the key is absent.
    EXPECT_FALSE(gs.GetBool("flag", true));
    gs.SetBool("flag", false);
    EXPECT_EQ(gs.GetInt("flag", -1), 0);
}

TEST_F(SettingTest, SettingObjectsReadAndWriteTheStoreAndSurviveARestart) {
    auto first = ZF::GS()->CreateStorage<int>("k", 5);
    EXPECT_EQ(first->Value(), 5);
    first->SetValue(7);
    // The new object has the default 5 but returns 7, so the value was found in the store and not
    // in the first object.
    EXPECT_EQ(ZF::GS()->CreateStorage<int>("k", 5)->Value(), 7);
    // Two objects for one key share the value, each with its own default.
    auto text = ZF::GS()->CreateStorage<std::string>("name", std::string("none"));
    auto other = ZF::GS()->CreateStorage<std::string>("name", std::string("other"));
    EXPECT_EQ(text->Value(), "none");
    EXPECT_EQ(other->Value(), "other");
    other->SetValue("velk");
    EXPECT_EQ(text->Value(), "velk");
    auto volume = ZF::GS()->CreateStorage<float>("volume", 0.8f);
    volume->SetValue(0.25f);
    auto sound = ZF::GS()->CreateStorage<bool>("__soundState", true);
    sound->SetValue(false);

    Restart();
    EXPECT_EQ(ZF::GS()->CreateStorage<int>("k", 5)->Value(), 7);
    EXPECT_EQ(ZF::GS()->GetStr("name", ""), "velk");
    EXPECT_FLOAT_EQ(ZF::GS()->CreateStorage<float>("volume", 0.8f)->Value(), 0.25f);
    EXPECT_FALSE(ZF::GS()->CreateStorage<bool>("__soundState", true)->Value());
}

TEST_F(SettingTest, DefaultsChangeAndRemovalsFallBackToThem) {
    auto storage = ZF::GS()->CreateStorage<int>("level", 1);
    auto* concrete = dynamic_cast<ZFramework::SettingStorage<int>*>(storage.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->Key(), "level");
    // The default is read when Value is called and not fixed at creation: nothing is stored yet,
    // so the result changes from 1 to 4.
    concrete->DefaultValue = 4;
    EXPECT_EQ(storage->Value(), 4);
    storage->SetValue(9);
    EXPECT_TRUE(Settings().HasKey("level"));
    Settings().Remove("level");
    EXPECT_FALSE(Settings().HasKey("level"));
    EXPECT_EQ(storage->Value(), 4);
    Settings().SetInt("a", 1);
    Settings().SetStr("b", "x");
    Settings().Clear();
    EXPECT_FALSE(Settings().HasKey("a") || Settings().HasKey("b"));
}

TEST_F(SettingTest, OtherTypesNeedTheirOwnHandler) {
    try {
        ZF::GS()->CreateStorage<double>("d", 1.0);
        FAIL() << "double was accepted";
    } catch (const std::runtime_error& e) {
        // The whole message is compared, including the type name and the spelling of the
        // parameter, so changing the text in the framework means changing it here too.
        EXPECT_STREQ(e.what(),
                     "Type 'double' can not create storage. (only: int, float, bool, string). Use  "
                     "CreateStorage<T>(string key, T defalutValue, IStorableSetting<T> storageHandler) instead.");
    }
    auto handler = std::make_shared<MemoryStorable>();
    auto storage = Settings().CreateStorage<double>("d", 1.5, handler);
    EXPECT_DOUBLE_EQ(storage->Value(), 1.5);
    storage->SetValue(2.25);
    EXPECT_DOUBLE_EQ(storage->Value(), 2.25);
    // Two Value calls made two gets, so the setting object keeps no cached copy. The handler
    // replaces the normal store entirely, which is why "d" is not found there below.
    EXPECT_EQ(handler->gets, 2);
    EXPECT_EQ(handler->sets, 1);
    EXPECT_FALSE(Settings().HasKey("d"));
}
