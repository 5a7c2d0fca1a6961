trait T { void m(Map<String, List<Integer>> m) throws E, F { for (;;) { } } }
