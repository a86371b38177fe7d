// The pictures of the form document's toolbar: zoom, repaint, the four alignments, the
// z-order and the four sizings, preview. Each tells its button apart at a glance; the
// selection's reference control is drawn filled, the controls it changes as outlines.
#pragma once

#include <windows.h>
#include <commctrl.h>

enum FormToolbarImage : int {
    kFormImageZoomIn,
    kFormImageZoomOut,
    kFormImageRefresh,
    kFormImageAlignLeft,
    kFormImageAlignRight,
    kFormImageAlignTop,
    kFormImageAlignBottom,
    kFormImageToFront,
    kFormImageToBack,
    kFormImageSizeTallest,
    kFormImageSizeShortest,
    kFormImageSizeWidest,
    kFormImageSizeNarrowest,
    kFormImagePreview,
    kFormImageCount
};

// The shared list (made on first use, kept for the program's life).
HIMAGELIST FormToolbarImages();
