if x:
 a