// SPDX-License-Identifier: MIT
// Writes tests/vpr_corpus_expected.h: the hashes of the texts that this build's vpr writes
// for the seeded corpus of vpr_corpus.h. Run by hand, on the x86-64 build, when the
// expected texts change on purpose:
//   vpr_corpus_write SCRATCH_FILE tests/vpr_corpus_expected.h
#include <cstdio>
#include <string>
#include <vector>

#include "valueio/valueio.h"
#include "vpr_corpus.h"

// Renders the corpus into the scratch file by redirecting stdout, reads that file back to hash
// each line, then prints the marks and block hashes as a C++ header. Both passes depend on vpr's
// texts holding no line end of their own, since a line end is what separates cases. The exit code
// is 2 for wrong arguments and 1 for a failed file step or a wrong number of texts.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vpr_corpus_write SCRATCH_FILE vpr_corpus_expected.h\n");
        return 2;
    }
    // The texts, one a line, into the scratch file.
    std::FILE* saved = std::fopen(argv[2], "w");
    // Binary mode keeps a line end a single LF on every platform, so no CR gets into the hashes.
    if (!saved || !std::freopen(argv[1], "wb", stdout)) return 1;
    vpr_corpus::Generator corpus;
    for (long i = 0; i < vpr_corpus::kCount; ++i) {
        vpr_corpus::Case c = corpus.next();
        const void* value = vpr_corpus::names_float(c.spec) ? static_cast<const void*>(&c.single)
                                                            : static_cast<const void*>(&c.value);
        valueio::vpr("", value, c.spec);
        std::fputc('\n', stdout);
    }
    // Closing flushes the buffered texts, which must be on disk before the file is opened for
    // reading.
    std::fclose(stdout);
    std::FILE* texts = std::fopen(argv[1], "rb");
    if (!texts) return 1;
    std::vector<char> marks;
    std::vector<std::uint64_t> blocks;
    std::uint64_t block = vpr_corpus::hash("", 0);
    std::string line;
    // ch is an int so that EOF stays distinct from every byte value.
    for (int ch; (ch = std::fgetc(texts)) != EOF;) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        // The mark is taken before the line end is appended, the block hash after it.
        marks.push_back(vpr_corpus::mark(vpr_corpus::hash(line.data(), line.size())));
        line += '\n';
        block = vpr_corpus::hash(line.data(), line.size(), block);  // with its line end
        line.clear();
        // After texts 64, 128 and so on, the finished hash is stored and the next block starts
        // from the initial value.
        if (marks.size() % vpr_corpus::kBlock == 0) {
            blocks.push_back(block);
            block = vpr_corpus::hash("", 0);
        }
    }
    std::fclose(texts);
    if (static_cast<long>(marks.size()) != vpr_corpus::kCount) return 1;
    std::fprintf(saved,
                 "// SPDX-License-Identifier: MIT\n"
                 "// Written by vpr_corpus_write on x86-64: what vpr writes for the corpus of\n"
                 "// vpr_corpus.h (seed %llu, %ld cases), as hashes. Not to be edited.\n"
                 "#ifndef TESTS_VPR_CORPUS_EXPECTED_H\n#define TESTS_VPR_CORPUS_EXPECTED_H\n\n"
                 "#include <cstdint>\n\nnamespace vpr_corpus {\n\n"
                 "// One character a case, a string a block.\n"
                 "inline const char* const kMarks[] = {\n",
                 static_cast<unsigned long long>(vpr_corpus::kSeed), vpr_corpus::kCount);
    // One row is one block, so the 64 here and in the format must equal kBlock. The precision also
    // bounds the read, because marks has no terminating null.
    for (std::size_t i = 0; i < marks.size(); i += 64)
        std::fprintf(saved, "    \"%.64s\",\n", &marks[i]);
    std::fprintf(saved, "};\n");
    std::fprintf(
        saved, "\n// The hash of each block's texts.\ninline const std::uint64_t kBlocks[] = {\n");
    for (std::size_t i = 0; i < blocks.size(); i += 4) {
        std::fprintf(saved, "   ");
        for (std::size_t j = i; j < i + 4 && j < blocks.size(); ++j)
            std::fprintf(saved, " 0x%016llx,", static_cast<unsigned long long>(blocks[j]));
        std::fprintf(saved, "\n");
    }
    std::fprintf(saved, "};\n\n}  // namespace vpr_corpus\n\n#endif\n");
    // fclose writes out what is still buffered, so a late write error shows up in the exit code.
    return std::fclose(saved) == 0 ? 0 : 1;
}
