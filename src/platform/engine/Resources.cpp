#include "platform/engine/Resources.h"

#include "platform/log/Log.h"

#include <map>
#include <mutex>

namespace Resources {
namespace {
struct Entry {
    std::type_index type = std::type_index(typeid(void));
    Factory factory;
    std::shared_ptr<void> made;
};
std::map<std::string, Entry>& Table() {
    static auto* table = new std::map<std::string, Entry>();
    return *table;
}
std::mutex tableMutex;
} // namespace

void RegisterFactory(const std::string& path, std::type_index type, Factory factory) {
    std::lock_guard lock(tableMutex);
    Entry& e = Table()[path];
    e.type = type;
    e.factory = std::move(factory);
    e.made.reset();
}

std::shared_ptr<void> LoadRaw(const std::string& path, std::type_index type) {
    Factory factory;
    {
        std::lock_guard lock(tableMutex);
        auto it = Table().find(path);
        if (it == Table().end() || it->second.type != type) {
            Log::Error("no resource of the asked type at '", path, "'");
            return nullptr;
        }
        if (it->second.made) return it->second.made;
        factory = it->second.factory;
    }
    std::shared_ptr<void> made = factory ? factory() : nullptr;
    std::lock_guard lock(tableMutex);
    Table()[path].made = made;
    return made;
}

void UnloadAll() {
    std::lock_guard lock(tableMutex);
    for (auto& [path, e] : Table()) e.made.reset();
}

} // namespace Resources
