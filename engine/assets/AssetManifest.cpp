/*
 * Holds a list of packages with their dependencies, reads and writes it as JSON and answers
 * dependency queries. The entries keep the order in which they were added, and an index maps each
 * name to its position. Reading passes every package through add, which checks it on its own, and
 * then runs checkComplete over the whole list. Cycles between different packages pass both checks,
 * so walks over the graph must cope with them.
 */
#include "engine/assets/AssetManifest.h"

#include <set>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

// More packages than this is not content but a hostile file.
constexpr size_t kMaxPackages = 100000;
constexpr size_t kMaxDependencies = 10000;

}  // namespace

// All checks come before the first change, so a refused package leaves the manifest as it was.
// Dependencies may name packages that aren't listed yet; checkComplete looks at that later.
Status AssetManifest::add(std::string name, std::vector<std::string> dependencies) {
    if (std::string why = asset_names::whyBadName(name); !why.empty())
        return Status::failure("manifest: package \"" + name + "\": " + why);
    if (m_index.count(name)) return Status::failure("manifest: package \"" + name + "\" is listed twice");
    // The count is tested before the insertion: the 100000th package is accepted and the next one
    // refused.
    if (m_entries.size() >= kMaxPackages) return Status::failure("manifest: too many packages");
    if (dependencies.size() > kMaxDependencies)
        return Status::failure("manifest: package \"" + name + "\" has too many dependencies");
    std::set<std::string> seen;
    for (const auto& d : dependencies) {
        if (std::string why = asset_names::whyBadName(d); !why.empty())
            return Status::failure("manifest: dependency \"" + d + "\" of \"" + name + "\": " + why);
        if (d == name) return Status::failure("manifest: package \"" + name + "\" depends on itself");
        if (!seen.insert(d).second)
            return Status::failure("manifest: package \"" + name + "\" lists \"" + d + "\" twice");
    }
    // The index entry comes first because the current size is the position the new entry is about
    // to take, and because name is moved away on the next line. With two entries present, the new
    // one gets 2.
    m_index.emplace(name, m_entries.size());
    m_entries.push_back({std::move(name), std::move(dependencies)});
    return Status::success();
}

// Can only be judged once all packages are in, since one may be listed ahead of those it needs. It
// stops at the first name that is missing.
Status AssetManifest::checkComplete() const {
    for (const auto& e : m_entries)
        for (const auto& d : e.dependencies)
            if (!has(d))
                return Status::failure("manifest: \"" + e.name + "\" depends on \"" + d + "\", which is not listed");
    return Status::success();
}

Result<AssetManifest> AssetManifest::fromJson(std::string_view text) {
    using nlohmann::json;
    // The last argument turns exceptions off, so malformed text gives a discarded value, which the
    // next line tests.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Result<AssetManifest>::failure("manifest: not a JSON object");
    auto it = j.find("packages");
    if (it == j.end() || !it->is_array()) return Result<AssetManifest>::failure("manifest: no \"packages\" list");
    // Filled locally and returned only on success, so a caller never receives a half-read
    // manifest.
    AssetManifest m;
    for (const auto& p : *it) {
        if (!p.is_object()) return Result<AssetManifest>::failure("manifest: a package is not an object");
        auto n = p.find("name");
        if (n == p.end() || !n->is_string())
            return Result<AssetManifest>::failure("manifest: a package has no name");
        std::vector<std::string> deps;
        // A package without the key simply has no dependencies, but a key holding anything other
        // than a list, null included, is an error.
        if (auto d = p.find("dependencies"); d != p.end()) {
            if (!d->is_array())
                return Result<AssetManifest>::failure("manifest: dependencies of \"" + n->get<std::string>() +
                                                           "\" are not a list");
            for (const auto& dn : *d) {
                if (!dn.is_string())
                    return Result<AssetManifest>::failure("manifest: a dependency of \"" + n->get<std::string>() +
                                                               "\" is not a name");
                deps.push_back(dn.get<std::string>());
            }
        }
        if (Status s = m.add(n->get<std::string>(), std::move(deps)); !s)
            return Result<AssetManifest>::failure(s.error());
    }
    if (Status s = m.checkComplete(); !s) return Result<AssetManifest>::failure(s.error());
    return Result<AssetManifest>::success(std::move(m));
}

std::string AssetManifest::toJson() const {
    // The ordered type writes keys as inserted, with "name" ahead of "dependencies"; the plain
    // json type would sort them by name.
    nlohmann::ordered_json packages = nlohmann::ordered_json::array();
    for (const auto& e : m_entries) {
        nlohmann::ordered_json p;
        p["name"] = e.name;
        p["dependencies"] = e.dependencies;
        packages.push_back(std::move(p));
    }
    nlohmann::ordered_json top;
    top["packages"] = std::move(packages);
    return top.dump(1);
}

std::vector<std::string> AssetManifest::allPackages() const {
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries) out.push_back(e.name);
    return out;
}

// A dot anywhere in the name counts as a variant: "ui.hd" is returned and "ui" isn't.
std::vector<std::string> AssetManifest::packagesWithVariant() const {
    std::vector<std::string> out;
    for (const auto& e : m_entries)
        if (e.name.find('.') != std::string::npos) out.push_back(e.name);
    return out;
}

std::vector<std::string> AssetManifest::directDependencies(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    // An unknown name gives the same empty list as a package without dependencies, so callers that
    // must tell them apart have to ask has first.
    if (it == m_index.end()) return {};
    return m_entries[it->second].dependencies;
}

// Walks depth first and lists a package ahead of what it pulls in. If A needs B and C, and B needs
// D, the result for A is B, D, C, so it isn't an order in which dependencies come first.
std::vector<std::string> AssetManifest::allDependencies(std::string_view name) const {
    std::vector<std::string> out;
    // The starting name counts as seen, so it stays out of the result even when a cycle leads back
    // to it.
    std::set<std::string> seen{std::string(name)};
    // An explicit stack keeps a long chain of dependencies from exhausting the call stack.
    std::vector<std::pair<std::string, size_t>> stack;
    stack.emplace_back(std::string(name), 0);
    while (!stack.empty()) {
        auto& [cur, next] = stack.back();
        auto it = m_index.find(cur);
        // A name that isn't in the manifest is treated as having no dependencies.
        const std::vector<std::string>* deps = it == m_index.end() ? nullptr : &m_entries[it->second].dependencies;
        if (!deps || next >= deps->size()) {
            stack.pop_back();
            continue;
        }
        // Copies the name and advances next before the push below, which may reallocate the stack
        // and leave cur and next dangling.
        const std::string d = (*deps)[next++];
        // A package reached by several paths is listed once, and this check is also what ends the
        // walk on a cycle.
        if (!seen.insert(d).second) continue;
        out.push_back(d);
        stack.emplace_back(d, 0);
    }
    return out;
}

}  // namespace eng
