// SPDX-License-Identifier: MIT
// vpr on the seeded corpus writes, on every platform, the texts that the x86-64 build
// wrote (vpr_corpus.h says how they are kept).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console_capture.h"
#include "valueio/valueio.h"
#include "vpr_corpus.h"
#include "vpr_corpus_expected.h"

namespace {

// Renders the whole corpus through vpr into a captured stdout, splits the capture back into one
// text per case, and compares hashes with the expected tables. Cases and texts share one index, so
// the generation order, the split at line ends and the table layout have to agree. A block's
// chained hash decides pass or fail; the per-case marks are consulted only afterwards, to pick the
// case that the failure message describes.
std::string described(std::size_t index, const vpr_corpus::Case& c, const std::string& text) {
    char line[160];
    std::snprintf(line, sizeof line, "case %zu: bits %016llx spec \"%s\" wrote \"", index,
                  static_cast<unsigned long long>(bits_of(c.value)), c.spec);
    return line + text + "\"";
}

TEST(VprCorpus, WritesTheTextsOfTheReferenceBuild) {
    constexpr long kBlocks = vpr_corpus::kCount / vpr_corpus::kBlock;
    static_assert(sizeof vpr_corpus::kMarks / sizeof vpr_corpus::kMarks[0] == kBlocks,
                  "one string of marks a block");
    static_assert(sizeof vpr_corpus::kBlocks / sizeof vpr_corpus::kBlocks[0] == kBlocks,
                  "one hash a block");
    std::vector<vpr_corpus::Case> cases;
    std::string all;
    {
        StdoutCapture capture;
        vpr_corpus::Generator corpus;
        for (long i = 0; i < vpr_corpus::kCount; ++i) {
            cases.push_back(corpus.next());
            const vpr_corpus::Case& c = cases.back();
            // The pointer must match the width that the spec names: vpr gets a float's address for
            // a spec without an l, otherwise a double's.
            const void* value = vpr_corpus::names_float(c.spec)
                                    ? static_cast<const void*>(&c.single)
                                    : static_cast<const void*>(&c.value);
            valueio::vpr("", value, c.spec);
            std::fputc('\n', stdout);
        }
        all = capture.text();
    }
    // The texts, a line end (with any CR of a text-mode stream dropped) after each.
    std::vector<std::string> texts;
    std::string line;
    for (char ch : all) {
        if (ch == '\n') {
            texts.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line += ch;
        }
    }
    // Everything below indexes cases and the expected tables by text number, so a missing or extra
    // line end has to stop the test here.
    ASSERT_EQ(static_cast<long>(texts.size()), vpr_corpus::kCount) << "texts, one a line";

    int blocks_failed = 0;
    constexpr auto kBlock = static_cast<std::size_t>(vpr_corpus::kBlock);
    for (std::size_t b = 0; b < texts.size() / kBlock; ++b) {
        // Hashing no characters returns the FNV starting value, so each block starts afresh.
        std::uint64_t h = vpr_corpus::hash("", 0);
        std::size_t first = b * kBlock;
        for (std::size_t i = first; i < first + kBlock; ++i) {
            // The line end is part of the block hash but not of the mark, just as the writer
            // computes them.
            std::string with_end = texts[i] + "\n";
            h = vpr_corpus::hash(with_end.data(), with_end.size(), h);
        }
        if (h == vpr_corpus::kBlocks[b]) continue;
        // The value texts.size() means that no case is named yet; it also ends the search at the
        // first differing mark.
        std::size_t named = texts.size();
        for (std::size_t i = first; i < first + kBlock && named == texts.size(); ++i)
            if (vpr_corpus::mark(vpr_corpus::hash(texts[i].data(), texts[i].size())) !=
                vpr_corpus::kMarks[b][i - first])
                named = i;
        if (named < texts.size())
            ADD_FAILURE() << described(named, cases[named], texts[named])
                          << ", not the reference text";
        else
            ADD_FAILURE() << "cases " << first << " to " << first + kBlock - 1
                          << ": one of them wrote another text than the reference";
        if (++blocks_failed == 20) break;  // enough to go on
    }
}

}  // namespace
