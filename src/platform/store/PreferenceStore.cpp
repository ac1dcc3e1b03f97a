/*
 * A map in memory answers the reads, while changes also go to the SQLite file through
 * StoreDatabase. Open ends in one of three ways: a store tied to the file, a store in memory with
 * whatever could be read, or an error text. Apply notes the changes the file refused in `unsaved`,
 * and ReloadIfChanged, used by both Refresh and Transaction, lays them over what it reads from the
 * file. While a transaction's body runs, `inTransaction` turns direct writes away, and the body's
 * changes reach the map together at the end. One atomic pointer names the store that Current
 * returns.
 */
#include "platform/store/PreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/store/StoreDatabase.h"
#include "platform/store/StoreTransaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// store it points to fully built.
std::atomic<PreferenceStore*> currentStore{nullptr};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Looks at the path itself without following a link, so a dangling symlink counts as existing. A
// path that cannot be examined counts as absent.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    // Appending with += adds no separator: `prefs.sqlite` and `-wal` give `prefs.sqlite-wal`,
    // where / would give a path inside the file.
    fs::path result = path;
    result += suffix;
    return result;
}

// The files SQLite keeps beside a store.
const char* const Companions[] = {"-wal", "-shm", "-journal"};

struct MoveOutcome {
    fs::path destination;
    std::string error; // empty when moved
};

// Renames the file and its companions to `<file>.corrupt-<time>` (-wal, -shm, -journal), so a
// player's data is kept for inspection and the next store starts clean.
MoveOutcome MoveAside(const fs::path& file) {
    MoveOutcome outcome;
    std::string base = ".corrupt-" + Timestamp();
    outcome.destination = WithSuffix(file, base);
    // The timestamp counts whole seconds, so a second move within one second would meet the first
    // one's name; it gets `-2` at the end, then `-3` and so on. Rename would otherwise replace the
    // earlier copy silently.
    for (int n = 2; Exists(outcome.destination) || Exists(WithSuffix(outcome.destination, "-wal")); ++n)
        outcome.destination = WithSuffix(file, base + "-" + std::to_string(n));

    std::error_code error;
    // The store goes first: if it cannot be moved, its companions have not been touched and still
    // lie beside it.
    fs::rename(file, outcome.destination, error);
    if (error) {
        outcome.error = error.message();
        return outcome;
    }
    // A log or journal left beside a fresh file would be replayed into it.
    for (const char* companion : Companions) {
        fs::path from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(outcome.destination, companion), error);
        if (error) {
            // By now the store itself has moved, but the error still makes Open give up instead of
            // creating a fresh file next to the old companion.
            outcome.error = "cannot move " + from.string() + ": " + error.message();
            return outcome;
        }
    }
    return outcome;
}

// Which of the store and its companions exist, to tell afterwards what an attempt made.
struct StoreFiles {
    // Must be built before the attempt it is to judge. Slot 0 stands for the store, and slot i + 1
    // for Companions[i].
    explicit StoreFiles(const fs::path& file) : file(file) {
        existed[0] = Exists(file);
        for (size_t i = 0; i < std::size(Companions); ++i)
            existed[i + 1] = Exists(WithSuffix(file, Companions[i]));
    }

    bool StoreExisted() const { return existed[0]; }

    // After an attempt that could not write: removes the companions it made, and the store
    // itself if it made it and it is still empty. They are nobody else's: the first
    // connection to a store makes its -shm, which stays while any connection is open.
    void RemoveMade() const {
        std::error_code ignored;
        for (size_t i = 0; i < std::size(Companions); ++i)
            if (!existed[i + 1]) fs::remove(WithSuffix(file, Companions[i]), ignored);
        // A store that holds even one byte is kept, whoever made it.
        if (!existed[0] && fs::is_regular_file(file, ignored) && fs::file_size(file, ignored) == 0)
            fs::remove(file, ignored);
    }

    fs::path file;
    bool existed[1 + std::size(Companions)] = {};
};

// Why nothing can be written, in the player's words where the folder is the cause.
std::string UnwritableReason(const fs::path& directory, const std::string& reason) {
    // Creating a file in a folder takes both write and search permission, and AT_EACCESS asks for
    // the effective user, the one the file calls themselves run as.
    if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "its folder is read-only";
    return reason;
}

} // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    PreferenceStore* self = this;
    // Clears the pointer only if it still names this store, so destroying an old store does not
    // unset a newer one. The local copy is needed because a failed exchange writes the value it
    // found into it.
    currentStore.compare_exchange_strong(self, nullptr);
}

PreferenceStore::OpenResult PreferenceStore::Open(const fs::path& directory) {
    return Open(directory, DefaultBusyTimeout);
}

PreferenceStore::OpenResult PreferenceStore::Open(const fs::path& directory,
                                                  std::chrono::milliseconds busyTimeout) {
    OpenResult result;
    if (directory.empty()) {
        result.error = "no data directory was given";
        return result;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        result.error = "cannot create the data directory " + directory.string() + ": " + error.message();
        return result;
    }
    if (!fs::is_directory(directory, error)) {
        result.error = "the data directory " + directory.string() + " is not a directory";
        return result;
    }

    fs::path file = directory / FileName;
    // A link to a regular file passes, because is_regular_file follows it; a dangling link, a
    // folder or a device is refused here, before SQLite touches it.
    if (Exists(file) && !fs::is_regular_file(file, error)) {
        result.error = "the preference store " + file.string() + " is not a file";
        return result;
    }
    // Taken before the attempt, because StoreDatabase::Open may create the store and its
    // companions.
    StoreFiles before(file);
    StoreDatabase::OpenOutcome outcome = StoreDatabase::Open(file, busyTimeout);
    // If no file exists even after the attempt, this block is skipped and the result is the error
    // at the end.
    if (outcome.status == StoreDatabase::Status::Unwritable && Exists(file)) {
        before.RemoveMade();
        if (!before.StoreExisted()) {
            // A first start on a full disk.
            Log::Error("cannot start a fresh preference store ", file.string(), " (",
                       UnwritableReason(directory, outcome.reason), "); nothing will be saved");
            result.store = InMemory(file, {});
            return result;
        }
        // The player's file was there before, so its values are worth reading even though it
        // cannot be written. When this attempt ends as neither Ok nor Corrupt, control falls
        // through with `outcome` still Unwritable, and Open returns an error.
        StoreDatabase::OpenOutcome readOnly = StoreDatabase::ReadOnly(file);
        const std::string unwritable = "the preference store " + file.string() + " cannot be written (" +
                                       UnwritableReason(directory, outcome.reason) + ")";
        if (readOnly.status == StoreDatabase::Status::Ok) {
            Log::Error(unwritable, "; carrying on with its saved values, but nothing will be saved");
            // This store has no database, so later writes change memory only and are not logged
            // one by one; FilePath still names the file.
            result.store = InMemory(file, std::move(readOnly.entries));
            return result;
        }
        // Read without locks, a file another copy is writing may look damaged: it stays where it
        // is, for the next start to look at properly.
        if (readOnly.status == StoreDatabase::Status::Corrupt) {
            Log::Error(unwritable, " nor read (", readOnly.reason,
                       "); starting with fresh values, and nothing will be saved");
            result.store = InMemory(file, {});
            return result;
        }
    }
    // Reached only with the outcome of the normal open: a store that merely looks damaged to the
    // read-only attempt has already returned above and is not moved.
    if (outcome.status == StoreDatabase::Status::Corrupt) {
        const std::string damage =
            "the preference store " + file.string() + " cannot be read (" + outcome.reason + ")";
        MoveOutcome moved = MoveAside(file);
        if (!moved.error.empty()) {
            // Without the move there is no fresh start, since opening again would meet the same
            // damaged file or leave its log beside a new one.
            result.error = damage + " and cannot be moved aside: " + moved.error;
            return result;
        }
        // A new snapshot, because the old files have moved away. `before` would count the fresh
        // store as one that already existed, and RemoveMade would leave it behind.
        StoreFiles fresh(file);
        outcome = StoreDatabase::Open(file, busyTimeout);
        // On success control goes on to the common end, which takes the entries and the database
        // from this second outcome.
        if (outcome.status == StoreDatabase::Status::Ok) {
            Log::Error(damage, "; moved it to ", moved.destination.string(), " and started a fresh store");
        } else if (outcome.status == StoreDatabase::Status::Unwritable) {
            fresh.RemoveMade();
            Log::Error(damage, "; moved it to ", moved.destination.string(),
                       " but could not start a fresh store (", UnwritableReason(directory, outcome.reason),
                       "); nothing will be saved");
            result.store = InMemory(file, {});
            return result;
        } else {
            result.error = damage + "; moved it to " + moved.destination.string() +
                           " but cannot open a fresh store: " + outcome.reason;
            return result;
        }
    }
    if (outcome.status != StoreDatabase::Status::Ok) {
        result.error = "cannot open the preference store " + file.string() + ": " + outcome.reason;
        return result;
    }

    result.store = InMemory(file, std::move(outcome.entries));
    // Attached after the map is filled. Until then the store counts as one in memory.
    result.store->database = std::move(outcome.database);
    return result;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(const fs::path& file, std::vector<Entry> entries) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->filePath = file;
    store->values.reserve(entries.size());
    // emplace keeps the first of two entries with the same key.
    for (Entry& entry : entries)
        store->values.emplace(std::move(entry.key), std::move(entry.value));
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

fs::path PreferenceStore::DefaultDirectory() {
    // Relative values of these variables are ignored, as the XDG base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty variable makes an empty path, which is not absolute, so it is passed over like an
    // unset one.
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "pedal-rush";
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "pedal-rush";
    // With neither variable usable, the folder is relative to the working directory, so starting
    // the game from elsewhere finds another store.
    return fs::path("pedal-rush-data");
}

PreferenceStore& PreferenceStore::Current() {
    // Looked up on every call, so a store set later takes over from the fallback; values written
    // to the fallback before that do not move across.
    if (PreferenceStore* store = currentStore.load(std::memory_order_acquire)) return *store;
    // Never destroyed: something may still save a value during shutdown.
    static PreferenceStore* fallback = [] {
        Log::Error("no preference store was opened; using one in memory, so nothing will be saved");
        return OpenInMemory().release();
    }();
    return *fallback;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
    currentStore.store(store, std::memory_order_release);
}

PreferenceStore::CurrentScope::CurrentScope(PreferenceStore& store)
    : previous(currentStore.exchange(&store, std::memory_order_acq_rel)) {}

PreferenceStore::CurrentScope::~CurrentScope() {
    // Puts back whatever was current before, even null. Nested scopes must therefore end in
    // reverse order, and the earlier store must still be alive here.
    currentStore.store(previous, std::memory_order_release);
}

// The pointer stays good until its key is erased or the map is replaced, which a reload from the
// file does; use it at once and do not keep it.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    // A key saved as the float 1.5 reads here as the default, although HasKey says it exists.
    return PreferenceStore::ValueOr(Find(key), defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return PreferenceStore::ValueOr(Find(key), defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return PreferenceStore::ValueOr(Find(key), defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PreferenceStore::RefusedInsideTransaction(const char* what) const {
    if (!inTransaction) return false;
    Log::Error(what,
               " on the preference store inside one of its transactions is ignored; use the transaction");
    return true;
}

void PreferenceStore::Set(std::string_view key, Value value) {
    if (RefusedInsideTransaction("a write")) return;
    // Without a database the failure stays empty, so a store in memory counts each write as saved
    // and logs nothing.
    std::string failure = database ? database->Write(key, value) : std::string();
    // Memory takes the value whether or not the file did; the flag only decides whether Apply
    // remembers it as unsaved.
    Apply(key, std::move(value), failure.empty());
    if (!failure.empty()) Log::Error("preference \"", key, "\" was not saved: ", failure);
}

// An empty `value` means the key is deleted. Deleting an absent key leaves the map alone but is
// still recorded when the file refused it, since the file may hold a row for it.
void PreferenceStore::Apply(std::string_view key, std::optional<Value> value, bool saved) {
    auto found = values.find(key);
    if (value && found == values.end())
        values.emplace(std::string(key), *value);
    else if (value)
        found->second = *value;
    else if (found != values.end())
        values.erase(found);
    if (!database) return;
    // After a refused DeleteAll the file's rows stay hidden, so every later change is kept too.
    if (saved && !unsaved.clearedAll) {
        // The file now holds something newer than the refused change, which would otherwise come
        // back over it at the next reload.
        if (auto change = unsaved.changes.find(key); change != unsaved.changes.end())
            unsaved.changes.erase(change);
    } else if (auto change = unsaved.changes.find(key); change != unsaved.changes.end()) {
        // The map above received a copy, so the value is still whole and can be moved into the
        // record.
        change->second = std::move(value);
    } else {
        unsaved.changes.emplace(std::string(key), std::move(value));
    }
}

int32_t PreferenceStore::AddInt(std::string_view key, int32_t delta) {
    int32_t sum = 0;
    // False here means the call was made inside another transaction: nothing was added, and the
    // value in memory is returned. A sum that could not be saved still counts, because Transaction
    // returns true and memory holds it.
    if (!Transaction([&](StoreTransaction& t) { sum = t.AddInt(key, delta); })) return GetInt(key);
    return sum;
}

bool PreferenceStore::Transaction(const std::function<void(StoreTransaction&)>& body) {
    if (RefusedInsideTransaction("a transaction")) return false;
    inTransaction = true;
    // Clears the flag on each way out, also when the body throws; left set, it would make the
    // store ignore every later write.
    struct EndTransaction {
        bool& open;
        ~EndTransaction() { open = false; }
    } end{inTransaction};

    // Under the write lock, memory is brought up to what is saved now; nobody else can change
    // it before the commit.
    std::string failure;
    StoreDatabase* writer = nullptr;
    if (database) {
        failure = database->Begin();
        // A lock taken but followed by a failed read is given back at once, since adding to stale
        // values and saving them could undo another copy's change.
        if (failure.empty() && !ReloadIfChanged(failure)) database->Rollback();
        // After a failed start `writer` stays null: the body still runs, against memory alone, and
        // `failure` marks its changes as unsaved further down.
        if (failure.empty()) writer = database.get();
    }
    StoreTransaction transaction(*this, writer);
    try {
        body(transaction);
    } catch (...) {
        // The changes are still in the transaction object, so the map needs no undoing; only the
        // file's transaction has to end before the exception travels on.
        if (writer) writer->Rollback();
        throw;
    }
    // Checked before anything is committed or applied. Values that the reload brought in from the
    // file stay.
    if (transaction.cancelled) {
        if (writer) writer->Rollback();
        return false;
    }
    if (writer) {
        // A write that failed during the body prevents the commit, so the file never receives only
        // part of the changes.
        failure = transaction.failure;
        if (failure.empty()) failure = writer->Commit();
        if (!failure.empty()) writer->Rollback();
    }
    // Done only once the commit's result is known, as Apply must be told whether the file took
    // them. All of them share one outcome.
    for (auto& [key, value] : transaction.changes)
        Apply(key, std::move(value), failure.empty());
    // A failed lock or read with nothing written lost nothing, so it passes without a log line.
    if (database && !failure.empty() && !transaction.changes.empty()) {
        std::string keys;
        // The loop above moved the values out, but the keys are intact.
        for (const auto& change : transaction.changes)
            keys += (keys.empty() ? "\"" : ", \"") + change.first + "\"";
        if (transaction.changes.size() == 1)
            Log::Error("preference ", keys, " was not saved: ", failure);
        else
            Log::Error("preferences ", keys, " were not saved (none of them): ", failure);
    }
    return true;
}

bool PreferenceStore::ReloadIfChanged(std::string& failure) {
    // No news from the file is a success only if the check itself worked; a failed check also
    // answers false, but with the reason filled in.
    if (!database->ChangedElsewhere(failure)) return failure.empty();
    std::vector<Entry> entries;
    // Read into a separate list, so a failed load leaves the current values as they were.
    if (database->Load(entries, failure) != StoreDatabase::Status::Ok) return false;
    ValueMap fresh;
    fresh.reserve(entries.size() + unsaved.changes.size());
    if (!unsaved.clearedAll)
        for (Entry& entry : entries)
            fresh.emplace(std::move(entry.key), std::move(entry.value));
    // The file may say 5 coins, saved by another copy, while a refused write here said 9: memory
    // ends up with 9. The refused change wins in this process but is not written to the file again
    // here.
    for (const auto& [key, value] : unsaved.changes) {
        if (value)
            fresh.insert_or_assign(key, *value);
        else
            fresh.erase(key);
    }
    // Replaces the whole map in one step, which ends the life of pointers that Find gave out
    // earlier.
    values.swap(fresh);
    return true;
}

void PreferenceStore::Refresh() {
    // Called from a transaction's body this does nothing, so the values cannot change under it.
    if (!database || inTransaction) return;
    std::string failure;
    bool read = ReloadIfChanged(failure);
    // Refresh runs once a frame, so only the first failure in a row is logged.
    if (!read && !refreshFailing)
        Log::Error("the preference store ", filePath.string(),
                   " could not be read again for what another copy of the game saved: ", failure);
    refreshFailing = !read;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (RefusedInsideTransaction("a deletion")) return;
    std::string failure = database ? database->Delete(key) : std::string();
    // If the file kept the row, the deletion is remembered as a change without a value, and a
    // reload does not bring the key back.
    Apply(key, std::nullopt, failure.empty());
    if (!failure.empty())
        Log::Error("preference \"", key, "\" was not deleted from the saved data: ", failure);
}

void PreferenceStore::DeleteAll() {
    if (RefusedInsideTransaction("a deletion")) return;
    // Memory is emptied first and stays empty even if the file refuses.
    values.clear();
    if (!database) return;
    std::string failure = database->DeleteAll();
    // Earlier refused changes are dropped in either case, as the keys they concerned are now
    // deleted.
    unsaved.changes.clear();
    // After a refusal the old rows are still in the file, so reloads skip every row and rebuild
    // memory from `unsaved.changes` alone. A later DeleteAll that succeeds ends this state.
    unsaved.clearedAll = !failure.empty();
    if (!failure.empty()) Log::Error("the saved preferences were not deleted: ", failure);
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.push_back({key, value});
    // The map has no fixed order; sorting by key gives the same list for the same contents.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

const char* PreferenceStore::TypeName(ValueType type) {
    switch (type) {
    case ValueType::Int:
        return "int";
    case ValueType::Float:
        return "float";
    case ValueType::String:
        return "string";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}
