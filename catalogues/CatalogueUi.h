#pragma once

#include <functional>

class DbGrid;
class QLineEdit;

// What the catalogue windows share: the keys of their lists and the price fields.
namespace CatalogueUi {

// Entering the field shows the amount without its thousands separators, ready to edit.
void stripSeparatorsOnEntry(QLineEdit *edit);

// The commands a list answers from the keyboard; an empty one leaves its key alone.
struct ListKeys
{
    std::function<void()> add;    // Insert
    std::function<void()> edit;   // Enter
    std::function<void()> remove; // Delete
    std::function<void()> find;   // Space
    std::function<void()> close;  // Escape
};
void connectListKeys(DbGrid *grid, const ListKeys &keys);

} // namespace CatalogueUi
