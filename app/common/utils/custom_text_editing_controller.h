#pragma once
// The application's own text controller class, with nothing of its own; the
// wallet's amount field uses it. A new one holds the empty text.

#include "ff/text_editing_controller.h"

class CustomTextEditingController : public TextEditingController {
    Q_OBJECT
public:
    using TextEditingController::TextEditingController;
};
