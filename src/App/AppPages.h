#pragma once

#include <memory>

class PageTable;

// The app's one page table: each main-window page with its view model made from the real
// services when the page opens. Every page is added here, and only here.
std::unique_ptr<PageTable> makeAppPages();
