#pragma once

class DataExport;

// The app's exports: the shared stores, asked about in the main window. The history and knowledge
// pages start exports here.
namespace AppDataExport {

DataExport& shared();

}
