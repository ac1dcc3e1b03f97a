// pr_store_writer <data directory> [pair]
// Raises the "Counter" key of the store by one, as fast as it can, until it is killed. After
// each committed write it sends the new value (four bytes, native order) on standard output.
// With "pair", each raise is one transaction that also sets "Mirror" to minus the counter.

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "pair")) {
        std::fprintf(stderr, "usage: pr_store_writer <data directory> [pair]\n");
        return 2;
    }
    const bool pair = argc == 3;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(argv[1]);
    if (!opened.Ok()) {
        std::fprintf(stderr, "pr_store_writer: %s\n", opened.error.c_str());
        return 1;
    }
    PreferenceStore& store = *opened.store;
    // A failed write is only logged, so the error log tells whether the value was committed.
    Log::Capture capture;
    int32_t counter = store.GetInt("Counter");
    for (;;) {
        if (pair) {
            store.Transaction([&](StoreTransaction& t) {
                counter = t.AddInt("Counter", 1);
                t.SetInt("Mirror", -counter);
            });
        } else {
            ++counter;
            store.SetInt("Counter", counter);
        }
        if (!capture.Lines(Log::Channel::Error).empty()) return 3;
        if (write(STDOUT_FILENO, &counter, sizeof counter) != sizeof counter) return 0; // nobody listens
    }
}
