@implementation A (Cat)
- (void)a:(int)x b:(NSString *)y { if (x && y) { for (id z in y) { } } }
+ (id)shared { return nil; }
@end
