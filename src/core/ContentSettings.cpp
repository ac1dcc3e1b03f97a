/*
 * Builds the default paths of the promotion lists and lays the paths of a settings file over them.
 * The whole text is parsed before anything is assigned, so a syntax error leaves every value as it
 * was. After that each value stands alone: a wrong one adds a line to the error text while the
 * others are still taken. The result only tells whether the text was TOML, so a caller must look
 * at the error text as well.
 */
#include "core/ContentSettings.h"

#include <toml++/toml.h>

namespace {

// The line break goes before each line but the first, so the text never ends in an empty line.
void Append(std::string& error, const std::string& line) {
    if (!error.empty()) error += '\n';
    error += line;
}

// A missing key is no error and leaves out untouched. The prefix in where only serves the message:
// "content.promo_list1." and "links" give "content.promo_list1.links is not a text".
void ReadPath(const toml::table& t, const std::string& where, const char* key, std::string& out,
              std::string& error) {
    const toml::node* n = t.get(key);
    if (!n) return;
    if (auto v = n->value<std::string>())
        out = *v;
    else
        Append(error, where + key + " is not a text");
}

} // namespace

// Lists and icons count from 1 in the paths: MakeList(2) gives "promo/list2/links.json", with
// icons[0] at "promo/list2/icon1.png".
ContentSettings::PromoList ContentSettings::MakeList(int n) {
    const std::string list = "promo/list" + std::to_string(n) + "/";
    const std::string house = "promo/house" + std::to_string(n) + "/";
    PromoList p;
    p.linksDocument = list + "links.json";
    p.namesDocument = list + "names.json";
    for (int i = 0; i < PromoSlots; ++i)
        p.icons[static_cast<size_t>(i)] = list + "icon" + std::to_string(i + 1) + ".png";
    p.panelDocument = house + "panel.json";
    p.firstPicture = house + "first.png";
    p.secondPicture = house + "second.png";
    return p;
}

bool ContentSettings::ReadToml(std::string_view text, std::string& error) {
    error.clear();
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error&) {
        return false;
    }
    const toml::node* node = root.get("content");
    if (!node) return true;
    const toml::table* content = node->as_table();
    if (!content) {
        Append(error, "content is not a table");
        return true;
    }
    ReadPath(*content, "content.", "ad_flags", adFlagDocument, error);
    for (int n = 1; n <= PromoLists; ++n) {
        const std::string name = "promo_list" + std::to_string(n);
        const toml::node* listNode = content->get(name);
        if (!listNode) continue;
        const std::string where = "content." + name + ".";
        const toml::table* t = listNode->as_table();
        if (!t) {
            Append(error, "content." + name + " is not a table");
            continue;
        }
        // The file's names count from 1 and the array from 0, so promo_list1 fills element 0.
        PromoList& list = promoLists[static_cast<size_t>(n - 1)];
        ReadPath(*t, where, "links", list.linksDocument, error);
        ReadPath(*t, where, "names", list.namesDocument, error);
        ReadPath(*t, where, "panel", list.panelDocument, error);
        ReadPath(*t, where, "first_picture", list.firstPicture, error);
        ReadPath(*t, where, "second_picture", list.secondPicture, error);
        if (const toml::node* icons = t->get("icons")) {
            const toml::array* a = icons->as_array();
            // The list is checked whole before any icon is copied, so one bad entry keeps all five
            // old icons. A value that is no array makes this false before its size is asked for.
            bool texts = a && a->size() <= static_cast<size_t>(PromoSlots);
            for (size_t i = 0; texts && i < a->size(); ++i)
                texts = (*a)[i].is_string();
            if (!texts) {
                Append(error, where + "icons must be a list of at most 5 texts");
                continue;
            }
            // A given list replaces all the slots: two texts fill slots 0 and 1 and empty slots 2
            // to 4. Each value can be dereferenced because the loop above found only strings.
            for (size_t i = 0; i < static_cast<size_t>(PromoSlots); ++i)
                list.icons[i] = i < a->size() ? *(*a)[i].value<std::string>() : std::string();
        }
    }
    return true;
}
