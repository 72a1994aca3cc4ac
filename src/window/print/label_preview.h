#pragma once

#include "picture/label_job.h"

#include <QWidget>

// A page of labels as it will print: the paper scaled to fit the widget,
// drawn with the same vector painter as the printer and the PDF.

namespace window {

class LabelPreview : public QWidget {
public:
    explicit LabelPreview(QWidget* parent = nullptr);

    // Shows the first page of job (a blank page when the run has no label).
    void showJob(const picture::TileJob& job);
    // Shows no paper at all.
    void showNothing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    picture::TileJob job_;
    picture::TilePage firstPage_;
};

}  // namespace window
