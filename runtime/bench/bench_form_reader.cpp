// Parses a generated form description of 10,000 controls and prints the throughput next
// to that of a bare scan for carriage returns over the same bytes, the floor any line
// splitter has to pay, and to a copy plus one pass over the bytes, the floor of a parser
// that splits its own copy in place.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "quil/QuilFormReader.h"

namespace {

std::string GenerateForm(int controls) {
    std::string text = "BeginForm Form\r(Name)= frmBench\r(Top)= 0\r(Left)= 0\r(Height)= 600\r(Width)= 800\r"
                       "BackColor= 12632256\rCaption= Benchmark\rEndForm\r";
    text.resize(text.size() - 8);
    for (int i = 0; i < controls; ++i) {
        const std::string n = std::to_string(i);
        text += "BeginControl Control!Label\r(Name)= lbl" + n + "\r(Top)= " + std::to_string(i % 500) +
                "\r(Left)= 8\r(Height)= 17\r(Width)= 120\rAlignment= 2 - Center\rAutoSize= 0 - False\r"
                "BackColor= 12632256\rBorderStyle= 0 - None\rEnabled= -1 - True\rFont= BeginFont\r"
                "FaceName= MS Sans Serif\rItalic= 0\rUnderline= 0\rStrikeOut= 0\rHeight= -11\rWeight= 400\r"
                "EndFont\rForeColor= 0\rCaption= Label number " + n + "\rMiscBits1= 1\rMiscBits2= 0\r"
                "BeginUserProp\r(ControlClass)= <default>\rTabIndex= " + n + "\rTabStop= 0 - False\r"
                "Tag= \rVisible= -1 - True\rEndUserProp\rBeginEvents\rEndEvents\rEndControl\r";
    }
    text += "EndForm\r";
    text.push_back('\0');
    return text;
}

template <typename F>
double BestSeconds(int rounds, F&& work) {
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

}  // namespace

int main() {
    const std::string text = GenerateForm(10000);
    const char blobs[4] = {0, 0, 0, 0};
    const double megabytes = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    int controls = 0;
    // A reader made for each parse, as a form that is loaded once gets it.
    const double parseFresh = BestSeconds(20, [&] {
        QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
        reader->OpenBytes(text.data(), text.size(), blobs, sizeof blobs);
        controls = reader->GetControlCount();
    });
    // One reader parsing again, which keeps what it has sized.
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    const double parse = BestSeconds(20, [&] {
        reader->OpenBytes(text.data(), text.size(), blobs, sizeof blobs);
        controls = reader->GetControlCount();
    });
    volatile size_t lines = 0;
    const double scan = BestSeconds(20, [&] {
        size_t count = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p))))) {
            ++count;
            ++p;
        }
        lines = count;
    });
    // The realistic floor of a parser that splits in place: one copy of the text, then one
    // pass over its bytes.
    std::string copy(text.size(), '\0');
    volatile size_t sink = 0;
    const double floor = BestSeconds(20, [&] {
        std::memcpy(copy.data(), text.data(), text.size());
        size_t count = 0;
        for (const char c : copy) count += c == '\r' || c == '=';
        sink = count;
    });
    std::printf("form description: %.2f MB, %d controls, %zu lines\n", megabytes, controls, static_cast<size_t>(lines));
    std::printf("parse, a reader each time:             %8.1f MB/s  (%.2f ms)\n", megabytes / parseFresh, parseFresh * 1000);
    std::printf("parse again with one reader:           %8.1f MB/s  (%.2f ms)\n", megabytes / parse, parse * 1000);
    std::printf("plain scan for carriage returns:       %8.1f MB/s  (%.2f ms)\n", megabytes / scan, scan * 1000);
    std::printf("floor, copy once plus one pass:        %8.1f MB/s  (%.2f ms)\n", megabytes / floor, floor * 1000);
    std::printf("parse costs %.1f times the plain scan (goal 5), %.1f with a reader each time; %.1f times the floor\n",
                parse / scan, parseFresh / scan, parse / floor);
    return controls == 10000 ? 0 : 1;
}
