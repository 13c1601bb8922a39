#include "tools/import/Export.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace divan::import {
namespace {

using nlohmann::json;

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void fail(const std::string& field, const std::string& expected) const {
        throw ExportError(file_ + ": field " + field + ": " + expected);
    }

    json parse(std::string_view bytes) const {
        // The JSON reader takes a NUL byte for the end of its input, so that
        // whatever follows one would go unread: no valid file holds one.
        if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
            throw ExportError(file_ + ": not valid JSON (a NUL byte at byte " +
                              std::to_string(nul + 1) + ", " + std::to_string(bytes.size() - nul) +
                              " bytes before the end)");
        try {
            return json::parse(bytes.begin(), bytes.end());
        } catch (const json::exception& e) {
            std::string what = e.what();
            // "[json.exception.parse_error.101] parse error at line 1, ..." -> the part after "] ".
            if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
            throw ExportError(file_ + ": not valid JSON (" + what + ")");
        }
    }

    // A text field; missing or null reads as "" when `optional`.
    std::string text(const json& parent, const char* key, const std::string& where,
                     bool optional) const {
        auto it = parent.find(key);
        const std::string field = where.empty() ? key : where + "." + key;
        if (it == parent.end() || it->is_null()) {
            if (optional) return {};
            fail(field, it == parent.end() ? "missing, a text expected" : "null, a text expected");
        }
        if (!it->is_string()) fail(field, std::string("a text expected, not ") + it->type_name());
        return it->get<std::string>();
    }

    long long number(const json& parent, const char* key, const std::string& where,
                     bool optional) const {
        auto it = parent.find(key);
        const std::string field = where.empty() ? key : where + "." + key;
        if (it == parent.end() || it->is_null()) {
            if (optional) return 0;
            fail(field, "missing, a whole number expected");
        }
        if (!it->is_number_integer())
            fail(field, std::string("a whole number expected, not ") + it->type_name());
        return it->get<long long>();
    }

    // An array field; missing or null reads as empty.
    const json* array(const json& parent, const char* key) const {
        auto it = parent.find(key);
        if (it == parent.end() || it->is_null()) return nullptr;
        if (!it->is_array()) fail(key, std::string("a list expected, not ") + it->type_name());
        return &*it;
    }

    std::vector<Entry> entries(const json& parent, const char* key) const {
        std::vector<Entry> out;
        const json* list = array(parent, key);
        if (!list) return out;
        eachObject(*list, key, [&](const json& e, const std::string& where) {
            out.push_back({number(e, "Id", where, true), text(e, "Title", where, true),
                           text(e, "FullUrl", where, false)});
        });
        return out;
    }

    // The file's JSON, which must be an object at the top.
    json object(std::string_view bytes) const {
        json j = parse(bytes);
        if (!j.is_object())
            throw ExportError(file_ + ": an object expected at the top, not " + j.type_name());
        return j;
    }

    // Calls `take` with each element of `list` and its place ("Key[i]"); each
    // must be an object.
    template <class Take>
    void eachObject(const json& list, const std::string& key, Take take) const {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const std::string where = key + "[" + std::to_string(i) + "]";
            if (!e.is_object())
                fail(where, std::string("an object expected, not ") + e.type_name());
            take(e, where);
        }
    }

private:
    const std::string& file_;
};

}  // namespace

Poet parsePoet(std::string_view bytes, const std::string& file) {
    Reader r(file);
    const json j = r.object(bytes);
    Poet p;
    p.name = r.text(j, "Name", "", true);
    p.nickname = r.text(j, "Nickname", "", true);
    if (p.name.empty() && p.nickname.empty()) r.fail("Nickname", "missing, a name expected");
    p.description = r.text(j, "Description", "", true);
    return p;
}

Category parseCategory(std::string_view bytes, const std::string& file) {
    Reader r(file);
    const json j = r.object(bytes);
    Category c;
    c.id = r.number(j, "Id", "", true);
    c.title = r.text(j, "Title", "", true);
    c.fullUrl = r.text(j, "FullUrl", "", true);
    c.childCats = r.entries(j, "ChildCats");
    c.poems = r.entries(j, "Poems");
    return c;
}

Poem parsePoem(std::string_view bytes, const std::string& file) {
    Reader r(file);
    const json j = r.object(bytes);
    Poem p;
    p.id = r.number(j, "Id", "", true);
    p.title = r.text(j, "Title", "", true);
    if (auto m = j.find("Metre"); m != j.end() && !m->is_null()) {
        if (!m->is_object())
            r.fail("Metre", std::string("an object or null expected, not ") + m->type_name());
        std::string rhythm = r.text(*m, "Rhythm", "Metre", true);
        if (!rhythm.empty()) p.rhythm = std::move(rhythm);
    }
    const json* verses = r.array(j, "Verses");
    if (!verses) r.fail("Verses", "missing, a list of verses expected");
    r.eachObject(*verses, "Verses", [&](const json& v, const std::string& where) {
        p.verses.push_back({r.number(v, "VOrder", where, false),
                            r.text(v, "Position", where, false), r.text(v, "Text", where, true)});
    });
    std::stable_sort(p.verses.begin(), p.verses.end(),
                     [](const Verse& a, const Verse& b) { return a.order < b.order; });
    return p;
}

std::string lastSegment(const std::string& fullUrl, const std::string& file,
                        const std::string& field) {
    std::string s = fullUrl;
    while (!s.empty() && s.back() == '/') s.pop_back();
    const auto slash = s.find_last_of('/');
    std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw ExportError(file + ": field " + field +
                          ": a path like \"/poet/cat/name\" expected, not \"" + fullUrl + "\"");
    return name;
}

}  // namespace divan::import
