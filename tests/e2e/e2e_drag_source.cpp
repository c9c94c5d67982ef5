// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a file manager in the end-to-end tests: a small window at
// the screen's top left corner that starts a drag of the files named on its
// command line as soon as the mouse is pressed on it, and ends a few seconds
// after the drop (0 when it was taken).
//
//   jov300-e2e-drag FILE...
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
    setWindowTitle(QStringLiteral("drag source"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(0, 0, 80, 80);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setUrls(urls_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    // The target asks for the files after the drop: serve them a while longer.
    QTimer::singleShot(3000, [done] { QCoreApplication::exit(done == Qt::CopyAction ? 0 : 1); });
  }

 private:
  QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<QUrl> urls;
  for (int i = 1; i < argc; ++i) {
    urls.push_back(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
  }
  DragSource source(urls);
  source.show();
  return QApplication::exec();
}
