// forminspect: prints the blocks and the blob table of a form description on disk.
//   forminspect path\to\Form.form
#include <windows.h>

#include <cstdio>
#include <string>

#include "quil/QuilFormReader.h"

namespace {

// Index 0 is the form block and each higher index a control; a block with no name prints as "<no
// name>", and the rectangle and line range follow.
void PrintBlock(const QuilFormReader& reader, int index) {
    const quil::form::Block& block = reader.Text().BlockAt(index);
    std::printf("%-7s %3d  %-22s %-20s (%d,%d)-(%d,%d)  lines %d-%d\n", index == 0 ? "form" : "control", index,
                block.kind, block.name ? block.name : "<no name>", block.rect.left, block.rect.top,
                block.rect.right, block.rect.bottom, block.firstLine, block.lastLine);
}

}  // namespace

// Exits with 2 on wrong usage, 1 when the file cannot be read, and 0 otherwise.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: forminspect FILE.form\n"
                             "Prints the form's blocks and the sizes of the pictures in its .dtx file.\n");
        return 2;
    }
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    if (!reader->OpenFile(argv[1])) {
        std::fprintf(stderr, "forminspect: cannot read the form: %s\n", reader->GetLastError().c_str());
        return 1;
    }
    // Only a warning: the counts, block rows and blobs are still printed.
    if (!reader->Text().HasForm()) std::printf("warning: no BeginForm line: the form has no blocks\n");
    std::printf("%d lines, %d controls\n", reader->Text().LineCount(), reader->GetControlCount());
    // The bound is inclusive, so with 3 controls this prints 4 rows: the form at 0, then the
    // controls at 1 to 3.
    for (int index = 0; index <= reader->GetControlCount(); ++index) PrintBlock(*reader, index);
    const quil::form::FormBlobs& blobs = reader->Blobs();
    std::printf("%d blobs\n", blobs.Count());
    // Blobs are numbered from 1 to Count; Get fills the byte pointer and size, and only the size
    // and OffsetOf are printed.
    for (int n = 1; n <= blobs.Count(); ++n) {
        const std::uint8_t* bytes = nullptr;
        size_t size = 0;
        blobs.Get(n, &bytes, &size);
        std::printf("blob %d: %zu bytes at offset %zu\n", n, size, blobs.OffsetOf(n));
    }
    return 0;
}
