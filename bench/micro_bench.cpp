// The reader's and the writer's inner loops on a list of module names held in
// memory, so that a slower loop shows up as a number.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../io/text_out.h"
#include "../platform/platform.h"
#include "../tests/fake_platform.h"
#include "../tool/file_list.h"
#include "../tool/response.h"

namespace {

// The Linux program's sizes (start/linux_start.cpp): a list read 1 MB at a
// time, output in 256 KB blocks.
constexpr uint32_t LIST_SIZE = uint32_t(1) << 20;
alignas(4096) char list_block[LIST_SIZE + LIST_SLACK];
alignas(4096) char out_block[1 << 18];

std::string module_list(int64_t count) {
    std::string list;
    char name[32];
    for (int64_t i = 0; i < count; ++i) list.append(name, std::snprintf(name, sizeof name, "module%06lld.obj\r\n", static_cast<long long>(i)));
    return list;
}

void BM_ReadFileList(benchmark::State& state) {
    std::string list = module_list(state.range(0));
    for (auto _ : state) {
        fake::reset();
        fake::add_file("objs.lst", list);
        file_list list;
        list_open(&list, "objs.lst", list_block, LIST_SIZE);
        text_piece piece;
        while (list_next(&list, &piece) == LIST_TEXT) benchmark::DoNotOptimize(piece.end);
        list_close(&list);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(list.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFileList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_WriteResponseLines(benchmark::State& state) {
    fake::reset();
    std::string list = module_list(state.range(0));
    list.append(LIST_SLACK, ' ');
    fake::out_discarded = true;
    text_out out = text_out_on(STDOUT_HANDLE, out_block, sizeof out_block);
    int64_t bytes = 0;
    for (auto _ : state) {
        response_writer w = response_start(out, response_style{false, false});
        response_write(w, list.data(), list.data() + list.size() - LIST_SLACK);
        response_end(w);
        out_flush(out);
        bytes += state.range(0) * 22;  // "-+module000123.obj &\r\n"
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteResponseLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
