// Linked with the whole fitcore archive and Qt Core, Sql and Network only: it builds only
// while no operation needs Qt Gui or Widgets.
int main()
{
    return 0;
}
