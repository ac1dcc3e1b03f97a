// Readable properties: what a declaration reads from a live component, and how classes inherit them.

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The values are 0, 1 and 2, which is what a reading shows where no name is declared for them.
enum class Gear { Low, High, Turbo };

// A component with one member for each kind of reading. The defaults are the values that the table
// of expected texts relies on.
struct Gauge : Component {
    PR_COMPONENT(Gauge, Component)
public:
    bool on = true;
    int32_t count = -3;
    // The largest 16-bit unsigned value: a reading that passed through a signed 16-bit type would
    // come out as -1.
    uint16_t small = 65535;
    // Not exactly representable in binary, so the expected text "0.1" also shows that a float is
    // not printed with the extra digits it gains when widened to double.
    float level = 0.1f;
    double precise = 2.5;
    std::string label = "red";
    Gear gear = Gear::High;
    Gear unnamed = Gear::Turbo;
    Gear beyond = Gear::Turbo; // declared with fewer names than values
    Vector3 where{1, -2, 0.5f};
    // The constructor takes w first, while the reading lists w last, so {1, 0, 0, 0} is expected
    // as "(0, 0, 0, 1)".
    Quaternion turn{1, 0, 0, 0};
    float Doubled() const { return level * 2; }
    const std::string& Label() const { return label; }
    static int Shared() { return 42; }
};
// A property can be declared from a data member, a const getter or a static function. The kind
// follows from the type it yields, and an enum may be given names in value order.
PR_DESCRIBE(Gauge) {
    type.Property("on", &Gauge::on);
    type.Property("count", &Gauge::count);
    type.Property("small", &Gauge::small);
    type.Property("level", &Gauge::level);
    type.Property("precise", &Gauge::precise);
    type.Property("label", &Gauge::label);
    type.Property("gear", &Gauge::gear, {"Low", "High", "Turbo"});
    type.Property("unnamed", &Gauge::unnamed);
    // Turbo is 2 but the names stop at index 1, so the reading must fall back to the number and
    // not run past the list.
    type.Property("beyond", &Gauge::beyond, {"Low", "High"});
    type.Property("where", &Gauge::where);
    type.Property("turn", &Gauge::turn);
    type.Property("doubled", &Gauge::Doubled);
    type.Property("labelText", &Gauge::Label);
    type.Property("shared", &Gauge::Shared);
}

struct TunedGauge : Gauge {
    PR_COMPONENT(TunedGauge, Gauge)
public:
    int tune = 9;
    float Level() const { return level + 100; }
};
PR_DESCRIBE(TunedGauge) {
    type.Property("tune", &TunedGauge::tune);
    // Gives 100 more than the field, so a test can tell which declaration was used.
    type.Property("level", &TunedGauge::Level); // replaces the base's reading
}

TEST(TypeInfoProperties, DeclarationsReadFieldsAndGettersOfEveryKind) {
    Engine engine;
    Gauge* g = engine.CreateObject("G")->AddComponent<Gauge>();
    g->level = 0.1f;
    struct Case {
        const char* name;
        PropertyKind kind;
        const char* text;
    };
    for (Case c :
         {Case{"on", PropertyKind::Bool, "true"}, Case{"count", PropertyKind::Int, "-3"},
          Case{"small", PropertyKind::Int, "65535"}, Case{"level", PropertyKind::Float, "0.1"},
          Case{"precise", PropertyKind::Float, "2.5"}, Case{"label", PropertyKind::String, "\"red\""},
          Case{"gear", PropertyKind::Enum, "High (1)"}, Case{"unnamed", PropertyKind::Enum, "2"},
          Case{"beyond", PropertyKind::Enum, "2"}, Case{"where", PropertyKind::Vector, "(1, -2, 0.5)"},
          Case{"turn", PropertyKind::Vector, "(0, 0, 0, 1)"}, Case{"doubled", PropertyKind::Float, "0.2"},
          Case{"labelText", PropertyKind::String, "\"red\""}, Case{"shared", PropertyKind::Int, "42"}}) {
        // The lookup goes through the class's type, while the instance is handed over at read
        // time, so one declaration serves any number of components.
        const NamedProperty* p = Gauge::StaticType().FindProperty(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->kind, c.kind) << c.name;
        PropertyValue v = p->read(*g);
        // The kind is checked both on the declaration and on the value read, as the two have to
        // agree.
        EXPECT_EQ(v.kind, c.kind) << c.name;
        EXPECT_EQ(v.ToString(), c.text) << c.name;
    }
    // For vectors, size is the number of components: 3 for the position, 4 for the quaternion.
    EXPECT_EQ(Gauge::StaticType().FindProperty("where")->size, 3);
    EXPECT_EQ(Gauge::StaticType().FindProperty("turn")->size, 4);
    EXPECT_EQ(Gauge::StaticType().FindProperty("nothing"), nullptr);
    // A reading is taken when asked, not when declared.
    g->gear = Gear::Low;
    g->label = "blue";
    EXPECT_EQ(Gauge::StaticType().FindProperty("gear")->read(*g).text, "Low");
    EXPECT_EQ(Gauge::StaticType().FindProperty("labelText")->read(*g).text, "blue");
}

TEST(TypeInfoProperties, DerivedClassesListTheirBasesFirstAndReplaceARedeclaredName) {
    Engine engine;
    TunedGauge* t = engine.CreateObject("T")->AddComponent<TunedGauge>();
    std::vector<std::string> names;
    for (const NamedProperty* p : TunedGauge::StaticType().AllProperties())
        names.push_back(p->name);
    // Gauge declares 14 properties and TunedGauge adds one. The redeclared level is counted once,
    // which makes 15.
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "on");
    EXPECT_EQ(names[3], "level") << "a redeclared name keeps its base's place";
    EXPECT_EQ(names.back(), "tune");
    EXPECT_FLOAT_EQ(TunedGauge::StaticType().FindProperty("level")->read(*t).number, 100.1f);
    // The base type still reads the field from the very same object: 0.1 here against 0.1 + 100 =
    // 100.1 through the derived type.
    EXPECT_FLOAT_EQ(Gauge::StaticType().FindProperty("level")->read(*t).number, 0.1f);
    EXPECT_EQ(TunedGauge::StaticType().FindProperty("count")->read(*t).whole, -3);
    // Inheritance runs one way: a property of the derived class is unknown to its base.
    EXPECT_EQ(Gauge::StaticType().FindProperty("tune"), nullptr);
}

} // namespace
