/*
 * Checks how objects and components are found in a tree, how moving an object changes its activity
 * and sibling place, and how a rectangle's offsets and size follow each other. The look-up tests
 * share one fixture, a small tree with an inactive branch whose components carry tags, so a result
 * can be compared as a list of tags. Each test gets a fresh tree and host and may change them
 * freely. The rectangle test needs neither.
 */
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct Tagged : Behaviour {
    explicit Tagged(std::string t) : tag(std::move(t)) {}
    std::string tag;
};
// Derives from Tagged, so a look-up for Tagged must return it too, while a look-up for Special
// must pass over the plain ones.
struct Special : Tagged {
    using Tagged::Tagged;
};

std::vector<std::string> Tags(const std::vector<Tagged*>& list) {
    std::vector<std::string> out;
    for (auto* t : list) out.push_back(t->tag);
    return out;
}

// root(r1, r2)
//   a(a1)           a is inactive
//     a_child(ac)
//   b(b1, special s)
//     b_child(bc)
struct Tree : ::testing::Test {
    std::vector<std::string> log; // outlives the host
    // Members are built in the order they are declared, so the host has to stand before the
    // objects: creating one without a current host throws.
    Host host;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root);
    SceneObject* aChild = SceneObject::Create("a_child", a);
    SceneObject* b = SceneObject::Create("b", root);
    SceneObject* bChild = SceneObject::Create("b_child", b);
    // Components are added out of tree order, so a list in tree order can only come from walking
    // the hierarchy.
    void SetUp() override {
        bChild->AddComponent<Tagged>("bc");
        root->AddComponent<Tagged>("r1");
        aChild->AddComponent<Tagged>("ac");
        b->AddComponent<Tagged>("b1");
        a->AddComponent<Tagged>("a1");
        b->AddComponent<Special>("s");
        root->AddComponent<Tagged>("r2");
        a->SetActive(false);
    }
};

} // namespace

TEST_F(Tree, LookUpsFollowHierarchyOrder) {
    EXPECT_EQ(Tags(root->GetComponents<Tagged>()), (std::vector<std::string>{"r1", "r2"}));
    // The walk takes an object's own components first, then each child's subtree in sibling order.
    // As a is inactive, a1 and ac are left out unless the argument is true, which leaves 5 of the
    // 7.
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Tagged>()), (std::vector<std::string>{"r1", "r2", "b1", "s", "bc"}));
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Tagged>(true)),
              (std::vector<std::string>{"r1", "r2", "a1", "ac", "b1", "s", "bc"}));
    EXPECT_EQ(root->GetComponentInChildren<Special>()->tag, "s");
    EXPECT_EQ(root->GetComponent<Special>(), nullptr);
    EXPECT_EQ(aChild->GetComponentInChildren<Tagged>(), nullptr) << "inactive in the hierarchy";
    EXPECT_EQ(aChild->GetComponentInChildren<Tagged>(true)->tag, "ac");
    EXPECT_EQ(bChild->GetComponentInParent<Special>()->tag, "s");
    EXPECT_EQ(bChild->GetComponent<Tagged>()->GetComponentInParent<Tagged>()->tag, "bc") << "starts at itself";
    EXPECT_EQ(FindObjectOfType<Special>()->tag, "s");
    EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 5u);
    EXPECT_EQ(FindObjectsOfType<Tagged>(true).size(), 7u);
}

TEST_F(Tree, ComponentsPendingDestroyAreGoneFromLookUpsAfterTheFrame) {
    Special* s = b->GetComponent<Special>();
    Destroy(s);
    // Destroy waits for the end of the frame, so until Step the component is still found.
    EXPECT_EQ(b->GetComponent<Special>(), s);
    host.Step();
    EXPECT_EQ(b->GetComponent<Special>(), nullptr);
    EXPECT_EQ(Tags(b->GetComponents<Tagged>()), (std::vector<std::string>{"b1"}));
}

TEST_F(Tree, FindByNameAndPath) {
    EXPECT_EQ(root->FindChild("b/b_child"), bChild);
    EXPECT_EQ(root->FindChild("a/a_child"), aChild) << "inactive children are found";
    EXPECT_EQ(root->FindChild("b_child"), nullptr) << "names are direct children";
    EXPECT_EQ(root->FindChild("b/missing"), nullptr);
    EXPECT_EQ(root->FindChild(""), nullptr);
    EXPECT_EQ(FindObject("b_child"), bChild);
    EXPECT_EQ(FindObject("a_child"), nullptr) << "FindObject sees active objects only";
}

TEST_F(Tree, ReparentingUpdatesActivityAndSiblingOrder) {
    struct Watch : Behaviour {
        explicit Watch(std::vector<std::string>* l) : log(l) {}
        std::vector<std::string>* log;
        void OnEnable() override { log->push_back("on"); }
        void OnDisable() override { log->push_back("off"); }
    };
    Watch* w = SceneObject::Create("w", bChild)->AddComponent<Watch>(&log);
    SceneObject* moved = w->gameObject();
    // The object itself stays switched on; only its ancestors change. That alone brings OnDisable
    // here and OnEnable when it becomes a root, after the "on" from its creation.
    moved->SetParent(aChild); // under the inactive branch
    EXPECT_FALSE(moved->activeInHierarchy());
    moved->SetParent(nullptr);
    EXPECT_TRUE(moved->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off", "on"}));
    EXPECT_EQ(GetRootObject(1), moved);

    LogCapture capture;
    // bChild lies below root, so this move would close a loop. It is refused with a logged error,
    // and root keeps its place.
    root->SetParent(bChild);
    EXPECT_EQ(root->parent(), nullptr) << "a parent under its own child is refused";
    EXPECT_TRUE(capture.Contains(LogType::Error, "refused"));

    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    // With b ahead of a the walk gives r1, r2, b1, so index 2 is b1, where it was a1 before.
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>(true)[2]->tag, "b1") << "look-ups follow the new order";
    // An index past the end means the last place, which is 1 with two children.
    b->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(1), b);
}

TEST(RectTransform, OffsetsAndSizeStayConsistent) {
    struct Case {
        const char* name;
        Vector2 pivot, anchoredPosition, sizeDelta;
        Vector2 setMin, setMax; // applied in this order
        Vector2 wantPosition, wantSize;
    };
    // The size is max - min and the position is min + size * pivot. For "grow to the right" the
    // width is 150 - (-50) = 200 and x is -50 + 200 * 0.5 = 50. The stretched case has its max
    // below its min, so its size is negative: -30 - 10 = -40.
    const Case cases[] = {
        {"centre pivot", {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}, {0, 0}, {100, 50}},
        {"grow to the right", {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25}, {150, 25}, {50, 0}, {200, 50}},
        {"bottom-left pivot", {0, 0}, {10, 20}, {30, 40}, {0, 0}, {30, 40}, {0, 0}, {30, 40}},
        {"stretch with margins", {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 20}, {-30, -40}, {-10, -10}, {-40, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform rt;
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        // Each setter moves one corner and must leave the other alone, so both position and size
        // change. If the second call shifted the minimum, the offsetMin check below would fail.
        rt.SetOffsetMin(c.setMin);
        rt.SetOffsetMax(c.setMax);
        EXPECT_EQ(rt.anchoredPosition(), c.wantPosition);
        EXPECT_EQ(rt.sizeDelta(), c.wantSize);
        EXPECT_EQ(rt.offsetMin(), c.setMin);
        EXPECT_EQ(rt.offsetMax(), c.setMax);
    }
}
