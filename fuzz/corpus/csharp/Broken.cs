class First
{
    void Before() { }
}
}
class Second
{
    void After()
    {
#if DEBUG
        Trace();
#else
        Run();
#endif
    }
}
