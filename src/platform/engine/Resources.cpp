/*
 * Keeps a table from path to factory and made asset in the running engine's state. LoadRaw returns
 * the stored asset or runs the factory and stores the result; registering a path again or calling
 * UnloadAll drops the stored one, while callers that hold it keep it alive.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/RunContext.h"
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
// One engine's table. The lock is not held while a factory runs, so a factory may load others.
struct Table {
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};
} // namespace

void RegisterFactory(const std::string& path, std::type_index type, Factory factory) {
    Table* table = RunStateToChange<Table>("Resources::Register");
    if (!table) return;
    std::lock_guard lock(table->mutex);
    Entry& e = table->entries[path];
    e.type = type;
    e.factory = std::move(factory);
    e.made.reset();
}

std::shared_ptr<void> LoadRaw(const std::string& path, std::type_index type) {
    Table* table = RunState<Table>();
    if (!table) {
        Log::Error("no resource at '", path, "': no engine is running");
        return nullptr;
    }
    Factory factory;
    {
        std::lock_guard lock(table->mutex);
        auto it = table->entries.find(path);
        // The type must match exactly, a base class does not count, because Load casts the untyped
        // pointer straight to T.
        if (it == table->entries.end() || it->second.type != type) {
            Log::Error("no resource of the asked type at '", path, "'");
            return nullptr;
        }
        if (it->second.made) return it->second.made;
        // Copied so that it can run after the lock is released.
        factory = it->second.factory;
    }
    std::shared_ptr<void> made = factory ? factory() : nullptr;
    std::lock_guard lock(table->mutex);
    // A null result is stored too, but reads as not made, so the next load tries again.
    table->entries[path].made = made;
    return made;
}

void UnloadAll() {
    Table* table = RunState<Table>();
    if (!table) return;
    std::lock_guard lock(table->mutex);
    for (auto& [path, e] : table->entries)
        e.made.reset();
}

} // namespace Resources
