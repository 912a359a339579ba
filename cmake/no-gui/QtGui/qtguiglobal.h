// Stands in for Qt's own header in the fitcore library only: operations and the store must
// not reach Qt Gui or Widgets. Put the work in a window (fitui) or an adapter (fitplatform).
#error "fitcore must not include Qt Gui or Qt Widgets"
